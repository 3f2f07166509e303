#ifndef GAMEPLAY_LEVELHANDLER_H
#define GAMEPLAY_LEVELHANDLER_H

#include "engine/ViewObject.h"

// The level scripts: each builds its level's objects in that level's slot of the world and
// gives the scene graph back the level `previous`, the one current before the change.
void startLevel_2(int previous);
void startLevel_3(int previous);
void startLevel_4(int previous);
void startLevel_5(int previous);
void startLevel_6(int previous);
void startLevel_7(int previous);
void startLevel_8(int previous);
void startLevel_9(int previous);
void startLevel_10(int previous);
void startLevel_11(int previous);

// The one place that knows which level is played: every change of level goes through it. It
// is also the "Level" display at the top left, persistent, so it shows in every level.
// Checkpoints 1 to 5 stand for levels 6, 7, 9, 10 and 11 and only ever rise.
class LevelHandler : public ViewObject {
 public:
  // The one level handler, made (and put into the world) on the first call. The world owns it.
  static LevelHandler* getInstance();
  ~LevelHandler() override;

  // Ignores every event; returns 0.
  int eventHandler(Event* event) override;
  // Back to the start screen, keeping the checkpoint.
  void restartGame();
  // Goes to level `level`, or the next one for 0: raises its checkpoint, runs its script and
  // asks the world to switch at the end of its update. 12 means the game was won: level 1.
  void nextLevel(int level);
  int getLevel() const;
  int getCheckpoint() const;
  void setCheckpoint(int checkpoint);

 private:
  LevelHandler();

  int level;
  int checkpoint;
};

#endif  // GAMEPLAY_LEVELHANDLER_H
