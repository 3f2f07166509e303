#ifndef GAMEPLAY_LEVELHANDLER_H
#define GAMEPLAY_LEVELHANDLER_H

#include "engine/ViewObject.h"

// The one place that knows which level is played: every change of level goes through it, and
// it takes each level's number, script and checkpoint from the table of levels (LevelTable).
// It is also the "Level" display at the top left, persistent, so it shows in every level.
// Checkpoints 1 to 5 stand for levels 5, 6, 8, 9 and 10 as the player sees them (6, 7, 9, 10
// and 11 as the handler counts), and only ever rise.
class LevelHandler : public ViewObject {
 public:
  // The one level handler, made (and put into the world) on the first call. The world owns it.
  static LevelHandler* getInstance();
  ~LevelHandler() override;

  // A level change screen's "_levelover_" is kept until the world's "__cleanedup__" of the same
  // frame, which then leads to the screen's destination (the start screen for a game over),
  // unless the game is ending; both return 1. Every other event is ignored (0).
  int eventHandler(Event* event) override;
  // Back to the start screen, keeping the checkpoint.
  void restartGame();
  // Goes to level `level`, or the one a win of the current level leads to for 0: raises its
  // checkpoint, runs its script and asks the world to switch at the end of its update.
  // GAME_WON_LEVEL means the game was won: the start screen.
  void nextLevel(int level);
  int getLevel() const;
  int getCheckpoint() const;
  void setCheckpoint(int checkpoint);

 private:
  LevelHandler();

  int level;
  int checkpoint;
  int handOverTo;  // a level change screen's destination, 0 while none has played
};

#endif  // GAMEPLAY_LEVELHANDLER_H
