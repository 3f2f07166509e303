#ifndef GAMEPLAY_GAMESTART_H
#define GAMEPLAY_GAMESTART_H

#include "engine/ViewObject.h"

// The start screen in level 1: the title picture or the instructions in the middle of the
// world, and the keys p (play), i (instructions), 1 to 5 (resume at a reached checkpoint) and
// q (quit). Made once at start-up; it brings the level handler into the world.
class GameStart : public ViewObject {
 public:
  GameStart();

  // Acts on keys while level 1 is current; returns 1 for any key there, 0 otherwise.
  int eventHandler(Event* event) override;
  // Starts a new game at level 2.
  void start();
  // The current picture, centred on the world.
  void draw() override;
  // Shows the instructions (true) or the title picture (false).
  void showInstructions(bool show);

 private:
  bool instructionsShown;
};

#endif  // GAMEPLAY_GAMESTART_H
