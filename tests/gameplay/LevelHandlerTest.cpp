#include "gameplay/LevelHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameManager.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

LevelHandler& handler() {
  return *LevelHandler::getInstance();
}

}  // namespace

TEST(LevelHandler, IsThePersistentLevelDisplay) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(LevelHandler::getInstance(), &handler());  // one instance
    EXPECT_EQ(handler().getType(), "LevelHandler");
    EXPECT_TRUE(handler().isPersistent());
    EXPECT_EQ(handler().getLevel(), 1);
    EXPECT_EQ(handler().getCheckpoint(), 0);
    EXPECT_EQ(handler().getValue(), 0);
    EXPECT_EQ(handler().eventHandler(nullptr), 0);
    runFrames(1);
    terminal.sync();
    // " Level  0 " centred on column 13: ten long, so a blank stands before the right bar.
    EXPECT_EQ(terminal.row(1).substr(7, 13), "| Level  0  |") << terminal.dump();
  });
}

TEST(LevelHandler, LevelsShowTheirNumberLessOneAndRaiseCheckpoints) {
  struct Case {
    int request;
    int level;
    int shown;
    int checkpoint;
  };
  // One run through the table, each request from where the previous one left off.
  const Case cases[] = {
      {2, 2, 1, 0},   {0, 3, 2, 0},    {0, 4, 3, 0},  {0, 5, 4, 0}, {0, 6, 5, 1},
      {0, 7, 6, 2},   {0, 8, 7, 2},    {1, 1, 0, 2},   // a game over in level 8 keeps checkpoint 2
      {9, 9, 8, 3},   {6, 6, 5, 3},                    // resuming lower keeps the higher checkpoint
      {10, 10, 9, 4}, {11, 11, 10, 5}, {12, 1, 0, 5},  // won: back to the start screen
  };
  runInMemory([&](MemoryConsole&) {
    startGame(5);
    loadGameSprites();
    for (const Case& c : cases) {
      handler().nextLevel(c.request);
      EXPECT_EQ(handler().getLevel(), c.level) << "request " << c.request;
      EXPECT_EQ(handler().getValue(), c.shown) << "request " << c.request;
      EXPECT_EQ(handler().getCheckpoint(), c.checkpoint) << "request " << c.request;
      GameManager::getInstance().runFrame();  // the world switches at the end of the update
      EXPECT_EQ(WorldManager::getInstance().getLevel(), c.level);
      // Clear what the level built, as its level change screen would.
      const ObjectList all = WorldManager::getInstance().getAllObjects();
      for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
        if (!walk.currentObject()->isPersistent()) {
          WorldManager::getInstance().markForDelete(walk.currentObject());
        }
      }
      GameManager::getInstance().runFrame();
    }
    EXPECT_EQ(logCount("Level 1\n"), 2);  // the game over and the win
  });
}

TEST(LevelHandler, RestartReturnsToTheStartScreenKeepingTheCheckpoint) {
  runInMemory([](MemoryConsole&) {
    startGame();
    loadGameSprites();
    handler().setCheckpoint(3);
    handler().nextLevel(3);
    GameManager::getInstance().runFrame();
    const int objects = WorldManager::getInstance().getAllObjects().getCount();
    handler().restartGame();
    EXPECT_EQ(handler().getLevel(), 1);
    EXPECT_EQ(handler().getValue(), 0);
    EXPECT_EQ(handler().getCheckpoint(), 3);
    EXPECT_EQ(logCount("LevelHandler::restartGame: Restarting Game!\n"), 1);
    // No script ran: level 3 holds what it held.
    EXPECT_EQ(WorldManager::getInstance().getAllObjects().getCount(), objects);
    GameManager::getInstance().runFrame();
    EXPECT_EQ(WorldManager::getInstance().getLevel(), 1);
  });
}
