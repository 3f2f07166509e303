#ifndef ENGINE_EVENTCOLLISION_H
#define ENGINE_EVENTCOLLISION_H

#include "engine/Event.h"
#include "engine/Position.h"

class Object;

constexpr const char COLLISION_EVENT[] = "__collision__";
const int COLLISION_EVENT_ID = 4;

// Two solid objects met: object 1 was moving to `position` and ran into object 2. Both objects
// are alive for the whole delivery; neither is owned by the event.
class EventCollision : public Event {
 public:
  // Type "__collision__", no objects, position (0, 0).
  EventCollision();
  EventCollision(Object* object1, Object* object2, Position position);

  Object* getObject1() const;
  void setObject1(Object* object);
  Object* getObject2() const;
  void setObject2(Object* object);
  // Where object 1 was moving to: its position after the move, if the move goes ahead.
  Position getPosition() const;
  void setPosition(Position position);

 private:
  Position position;
  Object* object1;
  Object* object2;
};

#endif  // ENGINE_EVENTCOLLISION_H
