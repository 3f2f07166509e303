#ifndef GAMEPLAY_BOSSFINAL_H
#define GAMEPLAY_BOSSFINAL_H

#include "engine/Object.h"

class Event;
class EventCollision;
class EvilCharacter;

// The final boss of the last level. It stands still near the right edge and fires hostile
// letters in three phases that grow fiercer as it loses its three hit points; in the last it
// also fires its two-row laser on every step. Every captured letter costs it a hit point, and
// when nothing has been captured for 300 steps it releases a friendly letter, then another
// every 100 steps. At no hit points it gives way to a FinalBossExplosion. Whatever touches it
// is destroyed, and when that is the hero the game is over.
class BossFinal : public Object {
 public:
  // Logs its arrival; picture "finalboss1" at (9H/10, V/2 + 2) of the world boundary,
  // altitude 2, blocking, 3 hit points, listening for steps and then captured letters.
  BossFinal();

  // A collision, a step and a captured letter are handled (1); anything else is not (0).
  int eventHandler(Event* event) override;
  // First phase: a hostile A from anywhere on rows 4 to V - 2, homing 2 times in 10.
  void attack1();
  // Second phase: as attack1, homing 3 times in 10.
  void attack2();
  // Last phase: a straight hostile A from within two rows of the boss.
  void attack3();
  // Last phase, every step: a hostile A three rows above the boss on one coin, and one three
  // rows below it on a second coin.
  void laser();
  // Destroys the other object of the contact; when that is the hero, the game-over screen
  // comes first (once, however often the hero touches it).
  void hit(EventCollision* collision);

  // 3 to 1 while it fights, 0 once it has burst.
  int getHitPoints() const;

 private:
  // Counts the step, fights in the phase of its hit points and perhaps frees a letter.
  void step();
  // One captured letter: a hit point less and fresh counters, a new picture, or at the last
  // the explosion, an untouchable hero and a star field that stops wrapping.
  void damage();
  // A hostile A flying left, not yet moved to where it is fired from.
  EvilCharacter* hostileLetter();
  // Moves a fired letter to column x - 5 of the given row.
  void launch(Object* letter, int row);

  int hitPoints;
  int stepsSinceAttack;
  int stepsSinceCapture;
  bool heroCaught;
};

#endif  // GAMEPLAY_BOSSFINAL_H
