/*
 * Runs the level scripts directly, without LevelHandler, and compares what they build with lists
 * of expected objects. Small builders (many, letters, words, safeBoxes) make pieces of such a list
 * and join() strings them together. checkScript() then runs one script from level 1, reads the
 * level's slot in the scene graph and compares object by object. The comparison goes by position,
 * so the order in which a script creates its objects is part of what is tested. Whatever a level
 * leaves to chance is marked ANY or left empty and is not compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/SceneGraph.h"
#include "engine/WorldManager.h"
#include "gameplay/CapturedString.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/LevelTable.h"
#include "gameplay/TargetString.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Scenario.h"

namespace {

// Means "not fixed by the level". It lies far outside the cells and speeds used here, and converts
// to float exactly, so the velocity comparisons with it are reliable.
const int ANY = -1000;

// What one object of a level must be: its type and, where the level fixes them, its letter
// (or word), its cell and its velocities.
struct Expected {
  // Not explicit, so that the tables can write an object as a plain braced list such as {"Hero"}
  // or {"SafeBox", "", 7, 10}.
  Expected(std::string kind, std::string shown = "", int atX = ANY, int atY = ANY, float vx = ANY,
           float vy = ANY)
      : type(std::move(kind)),
        text(std::move(shown)),
        x(atX),
        y(atY),
        xVelocity(vx),
        yVelocity(vy) {}

  std::string type;
  std::string text;  // a letter's character or a word display's word; empty: any
  // x decides for both coordinates, and xVelocity for both velocities: when the first is ANY, the
  // second is not looked at. Fix them in pairs.
  int x;
  int y;
  float xVelocity;
  float yVelocity;
};

// The copies are identical, so this suits only objects that share all their fixed values, or have
// none beyond the type.
std::vector<Expected> many(int count, const Expected& each) {
  return std::vector<Expected>(static_cast<size_t>(count), each);
}

// One capturable letter for each character of the word, in word order, with cell and velocity left
// open.
std::vector<Expected> letters(const std::string& word) {
  std::vector<Expected> result;
  for (char letter : word) {
    result.push_back({"Character", std::string(1, letter)});
  }
  return result;
}

// The two displays of a word level, captured word first. The order matters because the lists are
// compared by position.
std::vector<Expected> words(const std::string& word) {
  return {{"CapturedString", word}, {"TargetString", word}};
}

// Twelve boxes, column by column, with the middle column first: (7, 7), (7, 10), (7, 13), (7, 16),
// then columns 4 and 10.
std::vector<Expected> safeBoxes() {
  std::vector<Expected> boxes;
  for (int x : {7, 4, 10}) {
    for (int y : {7, 10, 13, 16}) {
      boxes.push_back({"SafeBox", "", x, y});
    }
  }
  return boxes;
}

std::vector<Expected> join(std::initializer_list<std::vector<Expected>> parts) {
  std::vector<Expected> result;
  for (const std::vector<Expected>& part : parts) {
    result.insert(result.end(), part.begin(), part.end());
  }
  return result;
}

// The type string picks the cast, so it must match the object's real class. A type without a
// branch here gives "", and an expected text for it would therefore fail.
std::string textOf(Object* object) {
  const std::string& type = object->getType();
  if (type == "Character") {
    return std::string(1, static_cast<Character*>(object)->getChar());
  }
  if (type == "EvilCharacter") {
    return std::string(1, static_cast<EvilCharacter*>(object)->getChar());
  }
  if (type == "CapturedString") {
    return static_cast<CapturedString*>(object)->getCompleteString();
  }
  if (type == "TargetString") {
    return static_cast<TargetString*>(object)->getViewString();
  }
  return "";
}

// Runs the script with the table's row for `level`, from level 1, and checks what it left in
// the level's slot.
void checkScript(int level, LevelScript script, const std::vector<Expected>& expected) {
  SceneGraph* graph = WorldManager::getInstance().getSceneGraph();
  const Level* row = findLevel(level);
  ASSERT_NE(row, nullptr) << "level " << level;
  // The second argument is the level the script has to return to when it is done.
  script(*row, 1);
  EXPECT_EQ(graph->getLevel(), 1) << "level " << level << " gives the current level back";
  EXPECT_TRUE(graph->allObjects().isEmpty()) << "level " << level << " built into level 1";
  // allObjects() answers for the graph's current level, so the graph visits the built level just
  // long enough to take the list. Going back to 1 before the checks keeps the next checkScript()
  // call starting from level 1 even if this one fails.
  graph->setLevel(level);
  const ObjectList built = graph->allObjects();
  graph->setLevel(1);
  // Must stop here on a mismatch, since the loop below indexes expected by position and could run
  // past its end. The ASSERT leaves only this function; the calling test goes on to its next
  // level.
  ASSERT_EQ(built.getCount(), static_cast<int>(expected.size())) << "level " << level;
  int i = 0;
  for (ObjectListIterator walk = built.createIterator(); !walk.isDone(); walk.next(), i++) {
    Object* object = walk.currentObject();
    const Expected& want = expected[static_cast<size_t>(i)];
    const std::string where =
        "level " + std::to_string(level) + ", object " + std::to_string(i + 1);
    EXPECT_EQ(object->getType(), want.type) << where;
    if (!want.text.empty()) {
      EXPECT_EQ(textOf(object), want.text) << where;
    }
    if (want.x != ANY) {
      EXPECT_EQ(object->getPosition().getX(), want.x) << where;
      EXPECT_EQ(object->getPosition().getY(), want.y) << where;
    }
    // Compared exactly, which works because the tables use the same float literals: -0.7f, not
    // -0.7.
    if (want.xVelocity != ANY) {
      EXPECT_EQ(object->getXVelocity(), want.xVelocity) << where;
      EXPECT_EQ(object->getYVelocity(), want.yVelocity) << where;
    }
  }
}

}  // namespace

TEST(LevelScripts, WordLevelsBuildTheirTables) {
  runInMemory([](MemoryConsole&) {
    startGame(8);
    loadGameSprites();

    std::vector<Expected> welcome;
    const std::string word = "WELCOME";
    welcome.reserve(word.size());
    for (size_t i = 0; i < word.size(); i++) {
      // Seven columns apart on row 8: W at 18, the first E at 25, the last E at 18 + 7 * 6 = 60.
      welcome.push_back({"Character", std::string(1, word[i]), 18 + 7 * static_cast<int>(i), 8});
    }
    checkScript(2, startLevel_2, join({{{"Hero", "", 7, 11}}, welcome, words("WELCOME")}));

    // Nothing but the number of letters is fixed. Which of the 152 spell HI is not checked.
    checkScript(3, startLevel_3, join({{{"Hero"}}, many(152, {"Character"}), words("HI")}));

    // The word's own letters come before the 20 random ones. The hostile letters must stand still,
    // hence the two zeros.
    checkScript(4, startLevel_4,
                join({{{"Hero"}},
                      letters("REDISBAD"),
                      many(20, {"Character"}),
                      many(20, {"EvilCharacter", "", ANY, ANY, 0, 0}),
                      words("REDISBAD")}));

    std::vector<Expected> ring;
    // Clockwise from the top left round a 5 by 5 square with the hero at its centre (37, 12). Of
    // its 16 border cells 15 are filled: (35, 12) stays open as the way out, which is also why two
    // A's follow each other at the end.
    const int ringCells[][3] = {{'H', 35, 10}, {'A', 36, 10}, {'H', 37, 10}, {'A', 38, 10},
                                {'H', 39, 10}, {'A', 39, 11}, {'H', 39, 12}, {'A', 39, 13},
                                {'H', 39, 14}, {'A', 38, 14}, {'H', 37, 14}, {'A', 36, 14},
                                {'H', 35, 14}, {'A', 35, 13}, {'A', 35, 11}};
    for (const auto& cell : ringCells) {
      ring.push_back(
          {"EvilCharacter", std::string(1, static_cast<char>(cell[0])), cell[1], cell[2], 0, 0});
    }
    checkScript(5, startLevel_5,
                join({{{"Hero", "", 37, 12}}, ring, letters("BOXEDIN"), words("BOXEDIN")}));

    // Each moves along one axis only. Y, B and E start on the same cells as H, F and P but cross
    // them at right angles.
    const std::vector<Expected> bouncers = {
        {"EvilCharacter", "H", 15, 15, 0, -0.5f}, {"EvilCharacter", "F", 30, 9, 0, 0.5f},
        {"EvilCharacter", "P", 45, 23, 0, -0.4f}, {"EvilCharacter", "T", 60, 15, 0, 0.5f},
        {"EvilCharacter", "Y", 15, 15, -0.7f, 0}, {"EvilCharacter", "B", 30, 9, 0.7f, 0},
        {"EvilCharacter", "E", 45, 23, -1.0f, 0}, {"EvilCharacter", "W", 60, 5, 0.7f, 0},
        {"EvilCharacter", "L", 49, 20, -1.5f, 0}, {"EvilCharacter", "A", 10, 10, 0, 0.7f},
    };
    const std::vector<Expected> bounce = {{"Character", "B", 13, 4},  {"Character", "O", 36, 6},
                                          {"Character", "U", 59, 7},  {"Character", "N", 17, 15},
                                          {"Character", "C", 33, 17}, {"Character", "E", 63, 16}};
    checkScript(7, startLevel_7, join({{{"Hero"}}, bouncers, bounce, words("BOUNCE")}));

    checkScript(8, startLevel_8,
                join({{{"Hero"}},
                      safeBoxes(),
                      many(10, {"EvilCharacter"}),
                      many(20, {"Character"}),
                      letters("DANGER"),
                      words("DANGER")}));
    checkScript(9, startLevel_9,
                join({{{"Hero"}},
                      safeBoxes(),
                      many(8, {"EvilCharacter"}),
                      many(100, {"Character"}),
                      letters("CONFUSION"),
                      words("CONFUSION")}));
    // Here the displays come before the word's letters, unlike in the other word levels, and the
    // powerup handler comes last. The first 20 hostile letters must stand still; the next 20 may
    // have any velocity.
    checkScript(10, startLevel_10,
                join({{{"Hero"}},
                      safeBoxes(),
                      many(20, {"EvilCharacter", "", ANY, ANY, 0, 0}),
                      many(20, {"EvilCharacter"}),
                      words("GOODLUCK"),
                      letters("GOODLUCK"),
                      {{"PowerupHandler"}}}));
  });
}

TEST(LevelScripts, BossLevelsAndTheStarField) {
  runInMemory([](MemoryConsole&) {
    startGame(8);
    loadGameSprites();
    // Boss levels have no word to spell, so neither letters nor word displays are expected.
    checkScript(6, startLevel_6, {{"Hero"}, {"PowerupHandler"}, {"BossSkull"}});
    checkScript(11, startLevel_11, join({{{"Hero"}}, many(50, {"Star"}), {{"BossFinal"}}}));
  });
}

TEST(LevelScripts, HostileStandingLettersAreNeverA) {
  runInMemory([](MemoryConsole&) {
    startGame(21);
    loadGameSprites();
    SceneGraph* graph = WorldManager::getInstance().getSceneGraph();
    startLevel_10(*findLevel(10), 1);
    graph->setLevel(10);
    const ObjectList built = graph->allObjects();
    graph->setLevel(1);
    std::string standing;
    for (ObjectListIterator walk = built.createIterator(); !walk.isDone(); walk.next()) {
      Object* object = walk.currentObject();
      // Zero on both axes picks the standing letters out from the 20 other hostile ones that level
      // 10 also builds.
      if (object->getType() == "EvilCharacter" && object->getXVelocity() == 0 &&
          object->getYVelocity() == 0) {
        standing += static_cast<EvilCharacter*>(object)->getChar();
      }
    }
    // They are the first numbers level 10 draws: a letter B to Z, then the column and the row
    // of that letter's start, twenty times.
    EXPECT_EQ(standing, "HXOGMZRGJZOHXLIKGXRJ");
    // Kept apart from the exact string: if the order of the draws changes and that string has to
    // be renewed, this still holds the rule that no A may appear.
    EXPECT_EQ(standing.find('A'), std::string::npos);
  });
}
