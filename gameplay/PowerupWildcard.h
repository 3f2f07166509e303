#ifndef GAMEPLAY_POWERUPWILDCARD_H
#define GAMEPLAY_POWERUPWILDCARD_H

#include "engine/Object.h"

class Event;

// A green "*" drifting in from the right, one column every four steps. The hero that touches
// it is given a letter of its word; touching the hero or the skull boss, or leaving the screen,
// removes it.
class PowerupWildcard : public Object {
 public:
  // Starts at PowerupHandler::spawnPosition(), taking one random() draw.
  PowerupWildcard();

  // "__out__" and a "__collision__" with a "Hero" or a "BossSkull" mark the wildcard for
  // deletion; returns 1 for those two types, else 0.
  int eventHandler(Event* event) override;
  // Draws the green "*" at the wildcard's position.
  void draw() override;
};

#endif  // GAMEPLAY_POWERUPWILDCARD_H
