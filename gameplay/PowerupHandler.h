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

 private:
  int spawnInterval;
  int spawnCountdown;
};

#endif  // GAMEPLAY_POWERUPHANDLER_H
