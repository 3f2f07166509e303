#include "gameplay/GameStart.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "game.h"
#include "gameplay/LevelHandler.h"
#include "tests/support/Scenario.h"

namespace {

LevelHandler& handler() {
  return *LevelHandler::getInstance();
}

GameStart* startScreen() {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == "GameStart") {
      return static_cast<GameStart*>(walk.currentObject());
    }
  }
  return nullptr;
}

std::string picture(const Object* object) {
  return object->getSprite() == nullptr ? "none" : object->getSprite()->getLabel();
}

// Back from a level to the start screen, as after a game over.
void backToStart() {
  handler().restartGame();
  runFrames(1);
}

}  // namespace

TEST(GameStart, OpensOnTheTitleWithTheLevelDisplay) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();
    GameStart* start = startScreen();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_EQ(start->getSpriteSlowdown(), 15);
    EXPECT_EQ(start->getPosition().getX(), 39);
    EXPECT_EQ(start->getPosition().getY(), 11);
    EXPECT_EQ(WorldManager::getInstance().getAllObjects().getCount(), 2);  // and the handler
    runFrames(1);
    terminal.sync();
    const std::string screen = terminal.dump();
    EXPECT_NE(screen.find("Level  0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("play"), std::string::npos) << screen;
  });
}

TEST(GameStart, KeysOnTheStartScreen) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();
    GameStart* start = startScreen();

    terminal.typeChar('i');
    runFrames(1);
    EXPECT_EQ(picture(start), "instructions");
    EXPECT_EQ(start->getSpriteSlowdown(), 0);
    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find("GameStart::showInstructions(): Switching to instructions screen\n"),
              std::string::npos);
    EXPECT_NE(log.find(" Message: Frame: "), std::string::npos);
    terminal.typeChar('i');
    runFrames(1);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_NE(
        readFile("log.txt").find("GameStart::showInstructions(): Switching to start screen\n"),
        std::string::npos);

    // Capitals and unknown keys do nothing, and no checkpoint is reached yet.
    for (char key : {'I', 'P', 'Q', 'x', '1', '5'}) {
      terminal.typeChar(key);
      runFrames(1);
    }
    EXPECT_EQ(handler().getLevel(), 1);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_FALSE(GameManager::getInstance().getGameOver());

    // p from the instructions switches back to the title, then starts level 2.
    terminal.typeChar('i');
    terminal.typeChar('p');
    runFrames(2);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_EQ(handler().getLevel(), 2);
    EXPECT_EQ(WorldManager::getInstance().getLevel(), 2);

    // During play the start screen hears keys but does nothing with them: q is the hero's.
    EXPECT_EQ(start->eventHandler(nullptr), 0);
    backToStart();
    terminal.typeChar('q');
    runFrames(1);
    EXPECT_TRUE(GameManager::getInstance().getGameOver());
  });
}

TEST(GameStart, ResumeKeysOnlyForReachedCheckpoints) {
  struct Case {
    int checkpoint;
    char key;
    int level;  // 1: the key does nothing
  };
  const Case cases[] = {{3, '1', 6}, {3, '2', 7},  {3, '3', 9}, {3, '4', 1},
                        {3, '5', 1}, {4, '4', 10}, {4, '5', 1}, {5, '5', 11}};
  runScenario([&](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();
    GameStart* start = startScreen();
    for (const Case& c : cases) {
      handler().setCheckpoint(c.checkpoint);
      terminal.typeChar(c.key);
      runFrames(1);
      EXPECT_EQ(handler().getLevel(), c.level) << "checkpoint " << c.checkpoint << " key " << c.key;
      if (handler().getLevel() != 1) {
        const ObjectList all = WorldManager::getInstance().getAllObjects();
        for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
          if (!walk.currentObject()->isPersistent()) {
            WorldManager::getInstance().markForDelete(walk.currentObject());
          }
        }
        backToStart();
      }
    }
    // A resume key pressed over the instructions leaves them up for the way back.
    terminal.typeChar('i');
    terminal.typeChar('2');
    runFrames(2);
    EXPECT_EQ(handler().getLevel(), 7);
    EXPECT_EQ(picture(start), "instructions");
  });
}
