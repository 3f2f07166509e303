#include "gameplay/GameStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelHandler.h"
#include "program/FirstObjects.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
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

// Rows from..to of the screen, joined.
std::string rows(Terminal& terminal, int from, int to) {
  std::string text;
  for (int y = from; y <= to; y++) {
    text += terminal.row(y) + "\n";
  }
  return text;
}

// The resume display's three rows at the bottom, as the player sees them.
std::string bottom(Terminal& terminal) {
  terminal.sync();
  return rows(terminal, 21, 23);
}

// The framed display of a text centred on column 39, in the bottom rows of an 80 by 24 screen.
std::string framedAtBottom(const std::string& text) {
  const size_t half = text.size() / 2;
  const size_t left = 39 - half;
  std::string dashes(80, ' ');
  std::string middle(80, ' ');
  dashes.replace(left, text.size(), std::string(text.size(), '-'));
  middle.replace(left, text.size(), text);
  middle[left - 1] = '|';
  middle[39 + half + 1] = '|';
  return dashes + "\n" + middle + "\n" + dashes + "\n";
}

// The bottom rows with nothing on them.
std::string blankBottom() {
  const std::string blank(80, ' ');
  return blank + "\n" + blank + "\n" + blank + "\n";
}

// Runs frames until the level handler is at the level, at most a generous number of them.
bool runUntilLevel(int level) {
  for (int frame = 0; frame < 2000 && LevelHandler::getInstance()->getLevel() != level; frame++) {
    runFrames(1);
  }
  return LevelHandler::getInstance()->getLevel() == level;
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
  runInMemory([](MemoryConsole& console) {
    startGame();
    loadGameSprites();
    populateWorld();
    GameStart* start = startScreen();

    console.typeKey('i');
    runFrames(1);
    EXPECT_EQ(picture(start), "instructions");
    EXPECT_EQ(start->getSpriteSlowdown(), 0);
    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find("GameStart::showInstructions(): Switching to instructions screen\n"),
              std::string::npos);
    EXPECT_NE(log.find(" Message: Frame: "), std::string::npos);
    console.typeKey('i');
    runFrames(1);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_NE(
        readFile("log.txt").find("GameStart::showInstructions(): Switching to start screen\n"),
        std::string::npos);

    // Unknown keys do nothing, and no checkpoint is reached yet.
    for (char key : {'x', 'X', '1', '5'}) {
      console.typeKey(key);
      runFrames(1);
    }
    EXPECT_EQ(handler().getLevel(), 1);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_FALSE(GameManager::getInstance().getGameOver());

    // Only the lower-case letters act: the capitals I, P and Q do nothing.
    for (char key : {'I', 'P', 'Q'}) {
      console.typeKey(key);
      runFrames(2);
      EXPECT_EQ(picture(start), "gamestart") << key;
      EXPECT_EQ(handler().getLevel(), 1) << key;
      EXPECT_FALSE(GameManager::getInstance().getGameOver()) << key;
    }

    // p from the instructions switches back to the title, then starts level 2.
    console.typeKey('i');
    console.typeKey('p');
    runFrames(2);
    EXPECT_EQ(picture(start), "gamestart");
    EXPECT_EQ(handler().getLevel(), 2);
    EXPECT_EQ(WorldManager::getInstance().getLevel(), 2);

    // During play the start screen hears keys but does nothing with them: q is the hero's.
    EventKeyboard quit;
    quit.setKey('q');
    EXPECT_EQ(start->eventHandler(&quit), 0);
    backToStart();
    console.typeKey('q');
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
  runInMemory([&](MemoryConsole& console) {
    startGame();
    loadGameSprites();
    populateWorld();
    GameStart* start = startScreen();
    for (const Case& c : cases) {
      handler().setCheckpoint(c.checkpoint);
      console.typeKey(c.key);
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
    // A resume key pressed over the instructions starts the checkpoint's level without
    // switching pictures: the instructions are still showing when the game comes back.
    console.typeKey('i');
    console.typeKey('2');
    runFrames(2);
    EXPECT_EQ(handler().getLevel(), 7);
    EXPECT_EQ(picture(start), "instructions");
    backToStart();
    EXPECT_EQ(handler().getLevel(), 1);
    EXPECT_EQ(picture(start), "instructions");
  });
}

TEST(GameStart, ResumeDisplayNamesTheWorkingKeysBelowThePictures) {
  struct Case {
    int checkpoint;
    const char* text;
  };
  const Case cases[] = {{1, " resume: 1 "},
                        {2, " resume: 1 2 "},
                        {3, " resume: 1 2 3 "},
                        {4, " resume: 1 2 3 4 "},
                        {5, " resume: 1 2 3 4 5 "}};
  runScenario([&](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();
    // One whole pass of the title's animation, so that the same picture is up again.
    const int pass = startScreen()->getSprite()->getFrameCount() * 15;
    runFrames(1);
    EXPECT_EQ(bottom(terminal), blankBottom()) << terminal.dump();
    const std::string title = rows(terminal, 0, 20);
    ASSERT_NE(title.find("p  play"), std::string::npos) << title;

    for (const Case& c : cases) {
      handler().setCheckpoint(c.checkpoint);
      runFrames(pass);
      EXPECT_EQ(bottom(terminal), framedAtBottom(c.text)) << c.checkpoint << "\n"
                                                          << terminal.dump();
      // The title picture and the level display are as they were without the display.
      EXPECT_EQ(rows(terminal, 0, 20), title) << c.checkpoint;
    }
    // The instructions, one row taller than the title, are clear of it too.
    terminal.typeChar('i');
    runFrames(1);
    terminal.sync();
    EXPECT_NE(terminal.row(2).find("HOW TO PLAY"), std::string::npos) << terminal.dump();
    EXPECT_NE(terminal.row(20).find("+------"), std::string::npos) << terminal.dump();
    EXPECT_EQ(bottom(terminal), framedAtBottom(" resume: 1 2 3 4 5 ")) << terminal.dump();
  });
}

TEST(GameStart, ResumeDisplayAppearsWhenTheGameComesBackAfterTheFirstCheckpoint) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();

    // A game lost before any checkpoint leaves the start screen as it was.
    terminal.typeChar('p');
    ASSERT_TRUE(runUntilLevel(2));
    terminal.typeChar('q');
    ASSERT_TRUE(runUntilLevel(1));
    runFrames(1);
    EXPECT_EQ(bottom(terminal), blankBottom()) << terminal.dump();

    // Level 5's word completed: the skull boss's level raises the first checkpoint. The
    // display waits with the start screen and is not part of the boss's screen.
    terminal.typeChar('p');
    ASSERT_TRUE(runUntilLevel(2));
    new LevelChange(5);
    ASSERT_TRUE(runUntilLevel(5));
    new LevelChange(6);
    ASSERT_TRUE(runUntilLevel(6));
    EXPECT_EQ(handler().getCheckpoint(), 1);
    runFrames(1);
    terminal.sync();
    EXPECT_EQ(terminal.dump().find("resume"), std::string::npos) << terminal.dump();

    // Given up: the game-over picture, then the start screen with the key that now works, from
    // the first frame on which the start screen is back.
    terminal.typeChar('q');
    ASSERT_TRUE(runUntilLevel(1));
    EXPECT_EQ(bottom(terminal), framedAtBottom(" resume: 1 ")) << terminal.dump();
    EXPECT_NE(terminal.row(1).find("Level  0"), std::string::npos) << terminal.dump();
    terminal.typeChar('1');
    runFrames(1);
    EXPECT_EQ(handler().getLevel(), 6);
  });
}

TEST(GameStart, ResumeKeysLeadToTheLevelsThePicturesAndTheReadmeName) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    populateWorld();
    handler().setCheckpoint(5);
    // The level numbers the screen shows after each resume key, as the player reads them.
    std::vector<int> shown;
    for (char key : {'1', '2', '3', '4', '5'}) {
      terminal.typeChar(key);
      runFrames(1);
      terminal.sync();
      const std::string row = terminal.row(1);
      const size_t at = row.find("Level  ");
      ASSERT_NE(at, std::string::npos) << row;
      shown.push_back(std::atoi(row.c_str() + at + 7));
      const ObjectList all = WorldManager::getInstance().getAllObjects();
      for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
        if (!walk.currentObject()->isPersistent()) {
          WorldManager::getInstance().markForDelete(walk.currentObject());
        }
      }
      backToStart();
    }
    ASSERT_EQ(shown.size(), 5u);
    std::string list;
    for (size_t i = 0; i + 1 < shown.size(); i++) {
      list += std::to_string(shown[i]) + (i + 2 < shown.size() ? ", " : "");
    }
    const std::string last = std::to_string(shown.back());
    EXPECT_EQ(list + " and " + last, "5, 6, 8, 9 and 10");
    const std::string readme = readFile(sourceDir() + "/README.md");
    EXPECT_NE(readme.find("resume at a checkpoint you have reached (levels " + list + " and " +
                          last + ")"),
              std::string::npos);
    const std::string instructions = readFile(sourceDir() + "/sprites/instructions-spr.txt");
    EXPECT_NE(instructions.find("resume at level " + list + " or " + last), std::string::npos);
    const std::string page = readFile(sourceDir() + "/doc/wordcatch.6");
    EXPECT_NE(page.find("Levels " + list + " and " + last + " are checkpoints"), std::string::npos);
    EXPECT_NE(page.find("Resume at a checkpoint already reached: levels " + list + " and " + last),
              std::string::npos);
  });
}
