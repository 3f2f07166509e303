/*
 * Plays the whole game in one run, from the start screen through levels 2 to 11 and back to level
 * 1. Whenever the world shows a new level, the test announces that level's letters one frame at a
 * time, then keeps running frames until the game moves on. Along the way it records the levels
 * visited and watches for the winning screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "game.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/TargetString.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

// The word the current level asks for, empty in a boss level.
std::string targetWord() {
  // Takes the first target display in the world; the type check is what makes the cast valid.
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == "TargetString") {
      return static_cast<TargetString*>(walk.currentObject())->getViewString();
    }
  }
  return "";
}

}  // namespace

TEST(PlayThrough, FromTheStartScreenThroughEveryLevelToTheWinningScreen) {
  runScenario(
      [](Terminal& terminal) {
        startGame(11);
        GameManager::getInstance().setFrameTime(33);
        loadGameSprites();
        populateWorld();
        LevelHandler* handler = LevelHandler::getInstance();
        // Typed before the frame runs, so that frame can read the key and leave the start screen.
        terminal.typeChar('p');
        runFrames(1);

        std::vector<int> visited;
        bool sawWinningScreen = false;
        // The 5000 frame limit ends a game that gets stuck. The empty test lets the first pass run
        // whatever level the handler reports.
        for (int frame = 0; frame < 5000 && (visited.empty() || handler->getLevel() != 1);
             frame++) {
          const int level = WorldManager::getInstance().getLevel();
          if (visited.empty() || visited.back() != level) {
            visited.push_back(level);
            terminal.sync();
            // The display counts from one less than the level: level 2 reads "Level  1".
            const std::string shown = "Level  " + std::to_string(level - 1);
            EXPECT_NE(terminal.row(1).find(shown), std::string::npos) << terminal.dump();
            // Play the level: the word's letters one a frame, or three letters for a boss.
            const std::string word = targetWord();
            for (char letter : word.empty() ? std::string("XYZ") : word) {
              announceLetter(letter);
              runFrames(1);
            }
          }
          // Looked for in every pass, as the screen is gone again by the end. The sprite is tested
          // for null before its label is read.
          const ObjectList all = WorldManager::getInstance().getAllObjects();
          for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
            if (walk.currentObject()->getType() == "LevelChange" &&
                walk.currentObject()->getSprite() != nullptr &&
                walk.currentObject()->getSprite()->getLabel() == "youwin") {
              sawWinningScreen = true;
            }
          }
          runFrames(1);
        }
        // A level is added only when it differs from the last, so this proves each was entered
        // once and in order.
        EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_TRUE(sawWinningScreen);
        EXPECT_EQ(handler->getLevel(), 1);
        EXPECT_EQ(handler->getCheckpoint(), 5);
        // The handler is already back at level 1, but the world switches only at the end of an
        // update.
        runFrames(1);
        EXPECT_EQ(WorldManager::getInstance().getLevel(), 1);
        terminal.sync();
        EXPECT_NE(terminal.dump().find("Level  0"), std::string::npos);
        EXPECT_NE(terminal.dump().find("play"), std::string::npos) << terminal.dump();
      },
      ScenarioOptions{80, 24, 120});
}
