#ifndef GAMEPLAY_BOSSSKULL_H
#define GAMEPLAY_BOSSSKULL_H

#include "gameplay/Boss.h"

// The skull boss of the first boss level. It hovers near the right edge, drifts a row up or
// down on every fourth step and fires letters to the left in between, the likelier the longer
// it has waited. Its pictures are "skull1" to "skull3", and at no hit points it bursts into a
// BossExplosion.
class BossSkull : public Boss {
 public:
  // Logs its arrival; picture "skull1" at (5H/6, V/2) of the world boundary, altitude 2,
  // blocking, 3 hit points, listening for steps and then captured letters.
  BossSkull();

  // Drifts dy rows through the world manager, but only onto rows 4 to V - 1.
  void moveY(int dy);
  // Fires one letter leftwards from column 60 of the skull's row: 13 times in 15 a hostile A
  // that vanishes off the screen (homing 2 times in 10), otherwise a random friendly letter.
  void attack();

 private:
  // Counts the step, then either drifts (every fourth step) or perhaps attacks.
  void step() override;
  // A BossExplosion where the skull stands.
  void explode() override;

  int stepsSinceAttack;
  int moveCountdown;
};

#endif  // GAMEPLAY_BOSSSKULL_H
