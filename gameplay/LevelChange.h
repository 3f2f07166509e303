#ifndef GAMEPLAY_LEVELCHANGE_H
#define GAMEPLAY_LEVELCHANGE_H

#include "engine/ViewObject.h"

// Level numbers a level change screen is made with, beyond the next level's own number.
const int GAME_OVER_LEVEL = 1;
const int GAME_WON_LEVEL = 12;

// The picture between two levels: "goodjob", "gameover" or "youwin" plays once in the middle
// of the world, clears the finished level ten steps before its end, and hands over to the
// level handler when the world deletes it.
class LevelChange : public ViewObject {
 public:
  // A screen leading to `destination`: 1 for game over, 12 for a won game, otherwise the
  // number of the next level. Only the first screen of a level leads anywhere; a second one
  // made in the same level removes itself at once.
  explicit LevelChange(int destination);
  // Asks the level handler for the destination, unless the game is ending.
  ~LevelChange() override;

  // Counts the steps down; returns 1 for a step, 0 for anything else.
  int eventHandler(Event* event) override;
  // One step of the countdown: clears the level at 10 steps left, leaves at 0.
  void step();
  // The current picture, centred on the screen.
  void draw() override;

 private:
  int countdown;
  int destinationLevel;
  bool levelCleared;
  bool leads;  // false for a second screen in the same level
};

#endif  // GAMEPLAY_LEVELCHANGE_H
