#ifndef GAMEPLAY_BOSSEXPLOSION_H
#define GAMEPLAY_BOSSEXPLOSION_H

#include "engine/Object.h"
#include "engine/Position.h"

class Event;

// What is left of the skull boss: its "skullexplosion" picture plays once behind everything
// else, throwing out bursts of stars, and at its end opens the "goodjob" screen for level 7.
class BossExplosion : public Object {
 public:
  // At the position, not solid, altitude 4, lasting 15 steps per picture frame (one frame's
  // worth when the picture is missing, which is logged).
  explicit BossExplosion(Position where);

  // A step is handled (1); anything else is not (0).
  int eventHandler(Event* event) override;
  // Counts down: 30 stars whenever the count is a multiple of 20, and at the end 100 more, the
  // explosion's removal and the level change to 7.
  void step();

 private:
  int countdown;
};

#endif  // GAMEPLAY_BOSSEXPLOSION_H
