#ifndef GAMEPLAY_BOSSFINAL_H
#define GAMEPLAY_BOSSFINAL_H

#include "gameplay/Boss.h"

// The final boss of the last level. It stands still near the right edge and fires hostile
// letters in three phases that grow fiercer as it loses its hit points; in the last it also
// fires its two-row laser on every step. Since it fires only hostile letters, it releases a
// friendly one when nothing has been captured for 300 steps, then another every 100 steps. Its
// pictures are "finalboss1" to "finalboss3"; at no hit points it gives way to a
// FinalBossExplosion and the star field stops wrapping.
class BossFinal : public Boss {
 public:
  // Logs its arrival; picture "finalboss1" at (9H/10, V/2 + 2) of the world boundary,
  // altitude 2, blocking, 3 hit points, listening for steps and then captured letters.
  BossFinal();

  // First phase: a hostile A from anywhere on rows 4 to V - 2, homing 2 times in 10.
  void attack1();
  // Second phase: as attack1, homing 3 times in 10.
  void attack2();
  // Last phase: a straight hostile A from within two rows of the boss.
  void attack3();
  // Last phase, every step: a hostile A three rows above the boss on one coin, and one three
  // rows below it on a second coin.
  void laser();

 private:
  // Counts the step, fights in the phase of its hit points and perhaps frees a letter.
  void step() override;
  // Each capture starts both counters afresh.
  void lostHitPoint() override;
  // A FinalBossExplosion where the boss stands.
  void explode() override;
  // Without wrapping the star field drains off the screen behind the explosion.
  void outlast(Object* object) override;
  // Moves a fired letter to column x - 5 of the given row.
  void launch(Object* letter, int row);

  int stepsSinceAttack;
  int stepsSinceCapture;
};

#endif  // GAMEPLAY_BOSSFINAL_H
