#ifndef GAMEPLAY_SAFEBOX_H
#define GAMEPLAY_SAFEBOX_H

#include "engine/Object.h"
#include "engine/Position.h"

class Event;

// A solid, non-blocking placeholder that keeps the cells under its sprite occupied while a
// level is being built, so that no letter starts next to the hero. It removes itself on its
// second step and never blocks or reacts to anything.
class SafeBox : public Object {
 public:
  // Shows the "safebox" sprite centred on the position (a logged warning and an empty box when
  // it is missing).
  explicit SafeBox(Position position);

  // "__step__" counts the box down and returns 1; anything else, collisions included, returns 0.
  int eventHandler(Event* event) override;

  // Marks the box for deletion once its one spare step has passed.
  void step();

 private:
  int stepsLeft;
};

#endif  // GAMEPLAY_SAFEBOX_H
