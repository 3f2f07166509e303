/*
 * Holds the fixed table of levels and answers questions about it by walking the rows from the top.
 * Lookups hand out pointers into the table, which stay valid for the whole run and must not be
 * deleted, or null when no row fits. The functions that return a plain number go through
 * findLevel() and supply a fallback of their own for a number without a row.
 */
#include "gameplay/LevelTable.h"

#include <cstring>

#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectTypes.h"

namespace {

// The player sees each level as one less than the handler counts it: the start screen is
// "Level  0", the first playing level "Level  1".
const Level LEVELS[] = {
    // number, shown, word, boss, script, checkpoint, after a win, after a loss
    {START_LEVEL, 0, nullptr, nullptr, nullptr, 0, 2, START_LEVEL},
    {2, 1, "WELCOME", nullptr, startLevel_2, 0, 3, START_LEVEL},
    {3, 2, "HI", nullptr, startLevel_3, 0, 4, START_LEVEL},
    {4, 3, "REDISBAD", nullptr, startLevel_4, 0, 5, START_LEVEL},
    {5, 4, "BOXEDIN", nullptr, startLevel_5, 0, 6, START_LEVEL},
    {6, 5, nullptr, BOSS_SKULL_TYPE, startLevel_6, 1, 7, START_LEVEL},
    {7, 6, "BOUNCE", nullptr, startLevel_7, 2, 8, START_LEVEL},
    {8, 7, "DANGER", nullptr, startLevel_8, 0, 9, START_LEVEL},
    {9, 8, "CONFUSION", nullptr, startLevel_9, 3, 10, START_LEVEL},
    {10, 9, "GOODLUCK", nullptr, startLevel_10, 4, 11, START_LEVEL},
    {11, 10, nullptr, BOSS_FINAL_TYPE, startLevel_11, 5, GAME_WON_LEVEL, START_LEVEL},
};

}  // namespace

const Level* findLevel(int number) {
  for (const Level& level : LEVELS) {
    if (level.number == number) {
      return &level;
    }
  }
  return nullptr;
}

const Level* levelWithBoss(const char* bossType) {
  for (const Level& level : LEVELS) {
    // Rows without a boss hold null, which strcmp() must not be given; bossType itself must not be
    // null either.
    if (level.boss != nullptr && std::strcmp(level.boss, bossType) == 0) {
      return &level;
    }
  }
  return nullptr;
}

const Level* levelAtCheckpoint(int checkpoint) {
  for (const Level& level : LEVELS) {
    // A 0 in a row means no checkpoint. Without the test above 0, asking for checkpoint 0 would
    // return the start screen's row.
    if (checkpoint > 0 && level.checkpoint == checkpoint) {
      return &level;
    }
  }
  return nullptr;
}

// The highest number equals the count only while the rows number their checkpoints from 1 without
// gaps, as they now do from 1 to 5.
int checkpointCount() {
  int highest = 0;
  for (const Level& level : LEVELS) {
    if (level.checkpoint > highest) {
      highest = level.checkpoint;
    }
  }
  return highest;
}

int levelShown(int number) {
  const Level* level = findLevel(number);
  return level != nullptr ? level->shown : number - 1;
}

int levelAfterWin(int number) {
  const Level* level = findLevel(number);
  // Winning level 11 gives 12, GAME_WON_LEVEL, which has no row of its own.
  return level != nullptr ? level->afterWin : number + 1;
}

int levelAfterLoss(int number) {
  const Level* level = findLevel(number);
  return level != nullptr ? level->afterLoss : START_LEVEL;
}
