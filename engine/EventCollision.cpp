/*
 * Carries a collision's two object pointers and a position from sender to receivers, storing what
 * it is given without checking it.
 */
#include "engine/EventCollision.h"

// Both pointers stay null until setObject1 and setObject2 run, so set them before delivering an
// event built this way.
EventCollision::EventCollision()
    : Event(COLLISION_EVENT_ID), position(), object1(nullptr), object2(nullptr) {}

EventCollision::EventCollision(Object* mover, Object* other, Position where)
    : Event(COLLISION_EVENT_ID), position(where), object1(mover), object2(other) {}

Object* EventCollision::getObject1() const {
  return object1;
}

void EventCollision::setObject1(Object* object) {
  object1 = object;
}

Object* EventCollision::getObject2() const {
  return object2;
}

void EventCollision::setObject2(Object* object) {
  object2 = object;
}

Position EventCollision::getPosition() const {
  return position;
}

void EventCollision::setPosition(Position where) {
  position = where;
}
