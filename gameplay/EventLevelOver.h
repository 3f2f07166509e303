#ifndef GAMEPLAY_EVENTLEVELOVER_H
#define GAMEPLAY_EVENTLEVELOVER_H

#include "engine/Event.h"

constexpr const char LEVEL_OVER_EVENT[] = "_levelover_";
// Its number (eventTypeId), for comparing types without their texts.
inline const int LEVEL_OVER_EVENT_ID = eventTypeId(LEVEL_OVER_EVENT);

// A level change screen has played: the level handler is to go on at its destination (a level,
// GAME_OVER_LEVEL or GAME_WON_LEVEL) once the world has deleted this frame's marked objects.
// Sent through the world manager.
class EventLevelOver : public Event {
 public:
  // Type "_levelover_", destination 0.
  EventLevelOver();

  void setDestination(int level);
  int getDestination() const;

 private:
  int destination;
};

#endif  // GAMEPLAY_EVENTLEVELOVER_H
