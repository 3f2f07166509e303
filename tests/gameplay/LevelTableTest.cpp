#include "gameplay/LevelTable.h"

#include <gtest/gtest.h>

#include <string>

// The player is told (README, --help) that the checkpoints are the levels 5, 6, 8, 9 and 10 as
// the screen shows them, resumed with the keys 1 to 5.
TEST(LevelTable, CheckpointsAreTheLevelsThePlayerIsToldOf) {
  const int shown[] = {5, 6, 8, 9, 10};
  ASSERT_EQ(checkpointCount(), 5);
  for (int checkpoint = 1; checkpoint <= checkpointCount(); checkpoint++) {
    const Level* level = levelAtCheckpoint(checkpoint);
    ASSERT_NE(level, nullptr) << "checkpoint " << checkpoint;
    EXPECT_EQ(level->shown, shown[checkpoint - 1]) << "checkpoint " << checkpoint;
    EXPECT_EQ(level->checkpoint, checkpoint);
  }
  EXPECT_EQ(levelAtCheckpoint(0), nullptr);
  EXPECT_EQ(levelAtCheckpoint(checkpointCount() + 1), nullptr);
}

// Winning on from the start screen plays every level once, in order, each shown one less than
// the handler counts it, and the last win is the won game; every loss leads to the start screen.
TEST(LevelTable, WinsWalkTheLevelsInOrderAndLossesLeadToTheStart) {
  struct Played {
    const char* word;  // null for a boss level
    const char* boss;
  };
  const Played played[] = {{"WELCOME", nullptr},  {"HI", nullptr},        {"REDISBAD", nullptr},
                           {"BOXEDIN", nullptr},  {nullptr, "BossSkull"}, {"BOUNCE", nullptr},
                           {"DANGER", nullptr},   {"CONFUSION", nullptr}, {"GOODLUCK", nullptr},
                           {nullptr, "BossFinal"}};
  const Level* start = findLevel(START_LEVEL);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->shown, 0);
  EXPECT_EQ(start->script, nullptr);  // made once at program start
  int number = levelAfterWin(START_LEVEL);
  int shown = 1;
  for (const Played& want : played) {
    const Level* level = findLevel(number);
    ASSERT_NE(level, nullptr) << "level " << number;
    EXPECT_EQ(level->number, number);
    EXPECT_EQ(level->shown, shown) << "level " << number;
    EXPECT_EQ(levelShown(number), shown);
    EXPECT_EQ(std::string(level->word != nullptr ? level->word : "-"),
              want.word != nullptr ? want.word : "-")
        << "level " << number;
    EXPECT_EQ(std::string(level->boss != nullptr ? level->boss : "-"),
              want.boss != nullptr ? want.boss : "-")
        << "level " << number;
    EXPECT_NE(level->script, nullptr) << "level " << number;
    EXPECT_EQ(levelAfterLoss(number), GAME_OVER_LEVEL) << "level " << number;
    if (want.boss != nullptr) {
      EXPECT_EQ(levelWithBoss(want.boss), level);
    }
    number = level->afterWin;
    shown++;
  }
  EXPECT_EQ(number, GAME_WON_LEVEL);
  EXPECT_EQ(findLevel(GAME_WON_LEVEL), nullptr);  // a request, not a level
  EXPECT_EQ(GAME_OVER_LEVEL, START_LEVEL);
  EXPECT_EQ(levelWithBoss("Hero"), nullptr);
}
