#ifndef ENGINE_EVENTSTEP_H
#define ENGINE_EVENTSTEP_H

#include "engine/Event.h"

constexpr const char STEP_EVENT[] = "__step__";
const int STEP_EVENT_ID = 1;

// Sent by the game loop once per frame to every object registered for it.
class EventStep : public Event {
 public:
  // Type "__step__".
  EventStep();
};

#endif  // ENGINE_EVENTSTEP_H
