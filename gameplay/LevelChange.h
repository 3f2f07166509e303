#ifndef GAMEPLAY_LEVELCHANGE_H
#define GAMEPLAY_LEVELCHANGE_H

#include "engine/ViewObject.h"

// The picture between two levels: "goodjob", "gameover" or "youwin" plays once in the middle
// of the world, clears the finished level ten steps before its end, and at its end announces
// its destination ("_levelover_", EventLevelOver), on which the level handler goes on once the
// world has deleted the screen.
class LevelChange : public ViewObject {
 public:
  // A screen leading to `destination`: GAME_OVER_LEVEL, GAME_WON_LEVEL (LevelTable) or the
  // number of the next level. Only the first screen of a level leads anywhere; a second one
  // made in the same level removes itself at once.
  explicit LevelChange(int destination);

  // Counts the steps down; returns 1 for a step, 0 for anything else.
  int eventHandler(Event* event) override;
  // One step of the countdown: clears the level at 10 steps left; at 0 removes itself and
  // announces its destination.
  void step();
  // The current picture, centred on the screen.
  void draw() override;

 private:
  int countdown;
  int destinationLevel;
  bool levelCleared;
  bool leads;  // false once it has announced, and for a second screen in the same level
};

#endif  // GAMEPLAY_LEVELCHANGE_H
