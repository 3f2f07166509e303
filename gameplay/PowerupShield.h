#ifndef GAMEPLAY_POWERUPSHIELD_H
#define GAMEPLAY_POWERUPSHIELD_H

#include "engine/Object.h"

class Event;

// A shield drifting in from the right, one column every four steps. The hero that touches it
// gains two shield points; touching the hero or the skull boss, or leaving the screen, removes it.
class PowerupShield : public Object {
 public:
  // Shows the "powerup-shield" sprite (a logged warning and no picture when it is missing) and
  // starts at PowerupHandler::spawnPosition(), taking one random() draw.
  PowerupShield();

  // "__out__" and a "__collision__" with a "Hero" or a "BossSkull" mark the shield for
  // deletion; returns 1 for those two types, else 0.
  int eventHandler(Event* event) override;
};

#endif  // GAMEPLAY_POWERUPSHIELD_H
