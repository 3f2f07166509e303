#ifndef GAMEPLAY_FINALBOSSEXPLOSION_H
#define GAMEPLAY_FINALBOSSEXPLOSION_H

#include "engine/Object.h"
#include "engine/Position.h"

class Event;

// What is left of the final boss: its "finalexplosion" picture plays seven and a half times
// behind everything else while stars shower down its column, and at its end the "youwin"
// screen closes the game. Its type is "BossExplosion", like the skull's.
class FinalBossExplosion : public Object {
 public:
  // At the position, not solid, altitude 4, lasting 15 steps per picture frame (one frame's
  // worth when the picture is missing, which is logged).
  explicit FinalBossExplosion(Position where);

  // A step is handled (1); anything else is not (0).
  int eventHandler(Event* event) override;
  // Counts down: whenever the count is a multiple of 10, 30 stars each on a random row of the
  // explosion's column; at the end 100 more at its position, its removal and the won game.
  void step();

 private:
  int countdown;
};

#endif  // GAMEPLAY_FINALBOSSEXPLOSION_H
