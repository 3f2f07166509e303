/*
 * Plays level change screens in an in-process game and checks which picture a destination gets,
 * when the old level is emptied and which level follows. A screen lasts its sprite's frame count
 * times the slowdown of 10, and the level is cleared ten steps before that end. Tests that count
 * exact steps load sprites of a known length through writeSprite(); those that only need the
 * screen to finish run 200 frames. Outcomes are read from the world, from LevelHandler and from
 * log.txt.
 */
#include "gameplay/LevelChange.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/LevelTable.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

// A sprite file of the given number of one-cell frames.
void writeSprite(const std::string& path, int frames) {
  // Four header lines, then one row and an "end" line for each frame. The frames show a, b, c and
  // so on, so up to 26 of them stay letters.
  std::string text =
      "frames " + std::to_string(frames) + "\r\nwidth 1\r\nheight 1\r\ncolor green\r\n";
  for (int i = 0; i < frames; i++) {
    text += std::string(1, static_cast<char>('a' + i)) + "\r\nend\r\n";
  }
  FILE* file = std::fopen(path.c_str(), "w");
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

// Level 3 made current with one object of its own, as a level in play.
Probe* playLevel3() {
  // The scene graph is switched directly, so no level script runs and LevelHandler still holds its
  // own level number. The probe has to come after the switch to land in level 3.
  WorldManager::getInstance().getSceneGraph()->setLevel(3);
  LevelHandler::getInstance()->setCheckpoint(0);
  Probe* leftover = new Probe("leftover");
  leftover->setSolidness(NOT_SOLID);
  return leftover;
}

}  // namespace

TEST(LevelChange, PicturePicksItselfByDestination) {
  struct Case {
    int destination;
    const char* sprite;
  };
  // Only 12 (won) and 1 (game over) have pictures of their own; 7 and 3 stand for the ordinary
  // levels that share "goodjob".
  const Case cases[] = {{12, "youwin"}, {1, "gameover"}, {7, "goodjob"}, {3, "goodjob"}};
  runInMemory([&](MemoryConsole&) {
    startGame();
    loadGameSprites();
    for (const Case& c : cases) {
      LevelChange* screen = new LevelChange(c.destination);
      ASSERT_NE(screen->getSprite(), nullptr);
      EXPECT_EQ(screen->getSprite()->getLabel(), c.sprite) << c.destination;
      EXPECT_EQ(screen->getType(), "LevelChange");
      EXPECT_EQ(screen->getAltitude(), 4);
      EXPECT_EQ(screen->getSpriteSlowdown(), 10);
      // The middle of the 79 by 23 world: 79 / 2 = 39 and 23 / 2 = 11 in whole numbers.
      EXPECT_EQ(screen->getPosition().getX(), 39);
      EXPECT_EQ(screen->getPosition().getY(), 11);
      GameManager::getInstance().setGameOver(true);  // leave without a transition
      delete screen;
      // Reset before the next case, so that its screen is again made in a game that is running.
      GameManager::getInstance().setGameOver(false);
    }
  });
}

TEST(LevelChange, ClearsTheLevelTenStepsBeforeItsEndThenHandsOver) {
  runScenario([](Terminal& terminal) {
    startGame(2);
    loadGameSprites();
    // The label has to be free before the three-frame picture can take it over. Three frames at
    // slowdown 10 give 30 steps, which puts the clearing at step 30 - 10 = 20.
    ResourceManager::getInstance().unloadSprite("goodjob");
    writeSprite("three.txt", 3);
    ResourceManager::getInstance().loadSprite("three.txt", "goodjob");
    LevelHandler::getInstance()->nextLevel(2);  // play level 2 for real
    // The switch to level 2 takes effect at the end of this frame's update; a probe made earlier
    // would not belong to level 2.
    runFrames(1);
    ASSERT_EQ(world().getLevel(), 2);
    Probe* leftover = new Probe("leftover");
    leftover->setSolidness(NOT_SOLID);

    new LevelChange(3);
    runFrames(19);
    EXPECT_TRUE(inWorld(leftover));
    runFrames(1);  // 20 steps: the level is cleared, the display stays
    EXPECT_FALSE(inWorld(leftover));
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("LevelChange"), 1);
    // The handler is persistent, so the clearing passes it by, and it is still there to show the
    // next level's number.
    EXPECT_EQ(countOf("LevelHandler"), 1);
    runFrames(9);
    EXPECT_EQ(world().getLevel(), 2);
    runFrames(1);  // 30 steps: gone, and level 3 is already on the screen this frame
    EXPECT_EQ(world().getLevel(), 3);
    EXPECT_EQ(LevelHandler::getInstance()->getLevel(), 3);
    EXPECT_EQ(countOf("LevelChange"), 0);
    EXPECT_EQ(countOf("Hero"), 1);
    terminal.sync();
    // The display shows the level less one, so level 3 reads 2.
    EXPECT_EQ(terminal.row(1).substr(7, 13), "| Level  2  |") << terminal.dump();
  });
}

TEST(LevelChange, GameOverRestartsAndAWinReturnsToTheStart) {
  runInMemory([](MemoryConsole&) {
    startGame(2);
    loadGameSprites();
    playLevel3();
    new LevelChange(GAME_OVER_LEVEL);
    runFrames(200);
    EXPECT_EQ(world().getLevel(), 1);
    EXPECT_NE(readFile("log.txt").find("LevelHandler::restartGame: Restarting Game!\n"),
              std::string::npos);

    // Level 11 raises the checkpoint to 5. The win then sends the player back to level 1, shown as
    // 0, without lowering that checkpoint.
    LevelHandler::getInstance()->nextLevel(11);
    runFrames(1);
    new LevelChange(GAME_WON_LEVEL);
    runFrames(200);
    EXPECT_EQ(world().getLevel(), 1);
    EXPECT_EQ(LevelHandler::getInstance()->getValue(), 0);
    EXPECT_EQ(LevelHandler::getInstance()->getCheckpoint(), 5);
  });
}

TEST(LevelChange, WithoutAUsablePictureItStillClearsAndHandsOver) {
  struct Case {
    int frames;  // 0: no picture at all
    const char* log;
  };
  const Case cases[] = {{0, "LevelChange::LevelChange(): Warning! Sprite 'levelchange' not found"},
                        {1, "LevelChange::LevelChange(): New levelchange!\n"}};
  for (const Case& c : cases) {
    runInMemory([&](MemoryConsole&) {
      startGame(2);
      ResourceManager::getInstance().unloadSprite("gameover");
      if (c.frames > 0) {
        writeSprite("one.txt", c.frames);
        ResourceManager::getInstance().loadSprite("one.txt", "gameover");
      }
      Probe* leftover = playLevel3();
      new LevelChange(GAME_OVER_LEVEL);
      // Enough for both cases: a single frame lasts 1 * 10 = 10 steps, so its clearing is due at
      // once, and a screen with no picture must not wait for an animation that never ends.
      runFrames(25);
      EXPECT_FALSE(inWorld(leftover)) << c.frames << " frames";
      EXPECT_EQ(world().getLevel(), 1) << c.frames << " frames";
      EXPECT_NE(readFile("log.txt").find(c.log), std::string::npos);
    });
  }
}

TEST(LevelChange, SecondScreenInALevelLeadsNowhere) {
  runInMemory([](MemoryConsole&) {
    startGame(2);
    loadGameSprites();
    playLevel3();
    // A fatal hit and the completed word in the same frame.
    new LevelChange(GAME_OVER_LEVEL);
    // Made second, so it must be gone after one frame and its destination 4 must never be built.
    new LevelChange(4);
    runFrames(1);
    EXPECT_EQ(countOf("LevelChange"), 1);
    runFrames(200);
    EXPECT_EQ(world().getLevel(), 1);  // the first screen decided: game over
    EXPECT_EQ(LevelHandler::getInstance()->getLevel(), 1);
    const std::string log = readFile("log.txt");
    EXPECT_EQ(log.find("Level 4\n"), std::string::npos);
  });
}

// A screen still playing when the world shuts down leads nowhere: no level is built while the
// game ends, whether or not the loop was told the game is over.
TEST(LevelChange, ShutDownStartsNoLevel) {
  runInMemory([](MemoryConsole&) {
    startGame(2);
    loadGameSprites();
    playLevel3();
    new LevelChange(4);
    // Three frames leave the picture unfinished, so the screen is still in the world when the
    // shutdown removes it.
    runFrames(3);
    GameManager::getInstance().shutDown();
    EXPECT_EQ(readFile("log.txt").find("Level 4\n"), std::string::npos);
  });
}
