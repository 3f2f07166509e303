#ifndef GAMEPLAY_POWERUPHANDLER_H
#define GAMEPLAY_POWERUPHANDLER_H

#include "engine/Object.h"
#include "engine/Position.h"

class Event;

// The powerup spawner of a level. Every spawnInterval steps it draws once and may send a
// wildcard or a shield drifting in from beyond the right edge. It has no sprite and stays at
// (0, 0).
class PowerupHandler : public Object {
 public:
  // Takes its interval from the game manager's frame time now: ten steps per millisecond.
  PowerupHandler();

  // Counts "__step__" down and draws when the countdown runs out; returns 1 for a step, else 0.
  int eventHandler(Event* event) override;

  // One draw of random() % 100: below 15 a wildcard, 15 to 24 a shield, otherwise nothing.
  void createPowerup();

  // Where a new powerup starts, in world cells: ten columns beyond the right edge of the view,
  // on a row drawn with one random() from 4 to the view's width less one.
  static Position spawnPosition();
  // Sends a new powerup on its way: drifting left, touching without blocking, in front, told
  // when it leaves the screen, from its spawn position.
  static void launch(Object* powerup);
  // What a drifting powerup does with an event: it leaves the world at the screen's edge and
  // when the hero or the skull touches it (the hero takes its effect from the same event).
  // Returns 1 for those two kinds of event, 0 for any other.
  static int powerupEvent(Object* powerup, Event* event);

 private:
  int spawnInterval;
  int spawnCountdown;
};

#endif  // GAMEPLAY_POWERUPHANDLER_H
