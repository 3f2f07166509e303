#ifndef GAMEPLAY_GAMESTART_H
#define GAMEPLAY_GAMESTART_H

#include "engine/ViewObject.h"

// The start screen in level 1: the title picture or the instructions in the middle of the
// world, and the keys p (play), i (instructions), 1 to 5 (resume at a reached checkpoint) and
// q (quit), the lower-case letters only. Starting a game puts the title back for the way back;
// resuming one leaves the picture as it is. Once a checkpoint is reached, a display at the bottom
// names the resume keys that work ("resume: 1 2"). Made once at start-up; it brings the level
// handler into the world.
class GameStart : public ViewObject {
 public:
  GameStart();

  // Acts on keys while level 1 is current; returns 1 for any key there and for a step (which
  // brings the resume display up to date), 0 otherwise.
  int eventHandler(Event* event) override;
  // Starts a new game at the first playing level.
  void start();
  // The current picture, centred on the world.
  void draw() override;
  // Shows the instructions (true) or the title picture (false).
  void showInstructions(bool show);

 private:
  // Makes the resume display once the first checkpoint is reached, in level 1 whatever level
  // is current, and keeps its keys in step with the checkpoint.
  void showResumeKeys();

  bool instructionsShown;
  ViewObject* resumeDisplay;  // owned by the world; null until the first checkpoint
};

#endif  // GAMEPLAY_GAMESTART_H
