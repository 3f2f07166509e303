#ifndef GAMEPLAY_BOSSSKULL_H
#define GAMEPLAY_BOSSSKULL_H

#include "engine/Object.h"

class Event;
class EventCollision;

// The skull boss of the first boss level. It hovers near the right edge, drifts a row up or
// down on every fourth step and fires letters to the left in between, the likelier the longer
// it has waited. Every letter the hero captures costs it one of its three hit points and
// changes its picture; at none it bursts into a BossExplosion. Whatever touches it is
// destroyed, and when that is the hero the game is over.
class BossSkull : public Object {
 public:
  // Logs its arrival; picture "skull1" at (5H/6, V/2) of the world boundary, altitude 2,
  // blocking, 3 hit points, listening for steps and then captured letters.
  BossSkull();

  // A collision, a step and a captured letter are handled (1); anything else is not (0).
  int eventHandler(Event* event) override;
  // Drifts dy rows through the world manager, but only onto rows 4 to V - 1.
  void moveY(int dy);
  // Fires one letter leftwards from column 60 of the skull's row: 13 times in 15 a hostile A
  // that vanishes off the screen (homing 2 times in 10), otherwise a random friendly letter.
  void attack();
  // Destroys the other object of the contact; when that is the hero, the game-over screen
  // comes first (once, however often the hero touches it).
  void hit(EventCollision* collision);

  // 3 to 1 while it fights, 0 once it has burst.
  int getHitPoints() const;

 private:
  // Counts the step, then either drifts (every fourth step) or perhaps attacks.
  void step();
  // One captured letter: a hit point less, a new picture, or the explosion at the last.
  void damage();

  int hitPoints;
  int stepsSinceAttack;
  int moveCountdown;
  bool heroCaught;
};

#endif  // GAMEPLAY_BOSSSKULL_H
