#include "gameplay/Character.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Box.h"
#include "engine/EventCollision.h"
#include "engine/EventStep.h"
#include "engine/Object.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

namespace {

// On the 80 by 24 test terminal the world's extents are 79 by 23, so a friendly letter starts
// in columns 2 to 76 (75 of them) and rows 5 to 21 (17 of them).
const int START_COLUMNS = 75;
const int START_ROWS = 17;

WorldManager& world() {
  return WorldManager::getInstance();
}

long nextColumn() {
  return random() % START_COLUMNS + 2;
}

long nextRow() {
  return random() % START_ROWS + 5;
}

}  // namespace

TEST(Character, ConstructorsDrawColumnThenRowThenLetter) {
  struct Case {
    const char* name;
    std::function<Character*()> make;
    Solidness solidness;
    char fixedLetter;  // 0 when the letter is drawn
  };
  const Case cases[] = {
      {"Character()", [] { return new Character(); }, SOLID_NONBLOCKING, 0},
      {"Character('Q')", [] { return new Character('Q'); }, SOLID_BLOCKING, 'Q'},
      {"Character(true)", [] { return new Character(true); }, NOT_SOLID, 0},
      {"Character(false)", [] { return new Character(false); }, SOLID_NONBLOCKING, 0},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      for (unsigned seed : {1u, 7u, 2024u}) {
        srandom(seed);
        const long column = nextColumn();
        const long row = nextRow();
        const long third = random();
        const long fourth = random();
        srandom(seed);
        Character* letter = c.make();
        const std::string where = std::string(c.name) + " seed " + std::to_string(seed);
        EXPECT_EQ(letter->getPosition().getX(), column) << where;
        EXPECT_EQ(letter->getPosition().getY(), row) << where;
        EXPECT_EQ(letter->getChar(), c.fixedLetter ? c.fixedLetter : 'A' + third % 26) << where;
        // A given letter draws nothing more: the next number is the one a drawn letter uses.
        EXPECT_EQ(random(), c.fixedLetter ? third : fourth) << where;
        EXPECT_EQ(letter->getType(), "Character") << where;
        EXPECT_EQ(letter->getAltitude(), 2) << where;
        EXPECT_EQ(letter->getSolidness(), c.solidness) << where;
        EXPECT_EQ(letter->getXVelocity(), 0.0f) << where;
        EXPECT_EQ(letter->getYVelocity(), 0.0f) << where;
      }
    }
  });
}

TEST(Character, TakenStartCellRedrawsTheColumnOnTheSameRow) {
  struct Case {
    int wallWidth;  // columns walled off from column 2 on the letter's row
    int redrawnAtLeast;
    int pastTheRowAtLeast;  // seeds that take more draws than the row has columns
  };
  // With one free column the search often draws more columns than the row has, and still keeps
  // to the row.
  const Case cases[] = {{49, 10, 0}, {START_COLUMNS - 1, 25, 5}};
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      const long lastTaken = 2 + c.wallWidth - 1;
      Probe* wall = block(0, 0, c.wallWidth, 1);
      int redrawn = 0;
      int pastTheRow = 0;
      for (unsigned seed = 1; seed <= 30; seed++) {
        srandom(seed);
        long column = nextColumn();
        const long row = nextRow();
        int draws = 1;
        while (column <= lastTaken) {
          column = nextColumn();
          draws++;
        }
        const long drawnLetter = random() % 26;
        wall->setPosition(Position(2, static_cast<int>(row)));
        srandom(seed);
        Character* letter = new Character();
        const std::string where = "wall " + std::to_string(c.wallWidth) + " seed " +
                                  std::to_string(seed) + " draws " + std::to_string(draws);
        EXPECT_EQ(letter->getPosition().getX(), column) << where;
        EXPECT_EQ(letter->getPosition().getY(), row) << where;
        EXPECT_EQ(letter->getChar(), 'A' + drawnLetter) << where;
        world().markForDelete(letter);
        redrawn += draws > 1 ? 1 : 0;
        pastTheRow += draws > START_COLUMNS ? 1 : 0;
      }
      // The seeds really did start inside the wall, and past the row's width.
      EXPECT_GE(redrawn, c.redrawnAtLeast) << "wall " << c.wallWidth;
      EXPECT_GE(pastTheRow, c.pastTheRowAtLeast) << "wall " << c.wallWidth;
      world().markForDelete(wall);
      runFrames(1);
    }
  });
}

TEST(Character, StartCellsAvoidEverySolidBox) {
  runInMemory([](MemoryConsole&) {
    startGame(5);
    // Blocking and non-blocking obstacles over most of the start band; a ghost over all of it
    // takes no part in collisions and so takes no cell.
    const std::vector<Probe*> solids = {
        block(2, 5, 30, 8),
        block(40, 4, 20, 18, "Probe", SOLID_NONBLOCKING),
        block(60, 14, 17, 8),
        block(33, 16, 5, 1),
    };
    block(0, 0, 80, 24, "Probe", NOT_SOLID);
    for (int i = 0; i < 300; i++) {
      Character* letter = i % 3 == 0   ? new Character()
                          : i % 3 == 1 ? new Character('K')
                                       : new Character(true);
      const Position at = letter->getPosition();
      EXPECT_TRUE(valueInRange(at.getX(), 2, 76) && valueInRange(at.getY(), 5, 21))
          << at.getX() << "," << at.getY();
      for (Probe* solid : solids) {
        EXPECT_FALSE(boxContainsPoint(getWorldBox(solid), at)) << at.getX() << "," << at.getY();
      }
    }
  });
}

// With every cell of the start band taken but one on its edge (a corner, or the middle of a
// side), a new letter finds that one cell, however many rows and columns it has to draw.
TEST(Character, TheOneFreeCellAtTheEdgeOfTheStartBandIsTaken) {
  const Position freeCells[] = {
      Position(2, 5),  Position(76, 5),  Position(2, 21), Position(76, 21),
      Position(2, 13), Position(76, 13), Position(40, 5), Position(40, 21),
  };
  for (const Position free : freeCells) {
    const std::string where =
        "free cell " + std::to_string(free.getX()) + "," + std::to_string(free.getY());
    SCOPED_TRACE(where);
    runInMemory([free](MemoryConsole&) {
      startGame(4);
      // The whole screen but the one cell: the rows above and below it, and its row on
      // either side.
      const int x = free.getX();
      const int y = free.getY();
      block(0, 0, 80, y);
      block(0, y + 1, 80, 23 - y);
      block(0, y, x, 1);
      block(x + 1, y, 79 - x, 1);
      for (int i = 0; i < 10; i++) {
        Character* letter = i % 2 == 0 ? new Character() : new Character('K');
        const Position at = letter->getPosition();
        EXPECT_TRUE(at.getX() == x && at.getY() == y)
            << "letter " << i << " at " << at.getX() << "," << at.getY();
        world().markForDelete(letter);
        runFrames(1);
      }
    });
  }
}

TEST(Character, NoFreeStartCellStillEndsOnACellOfTheBand) {
  runInMemory([](MemoryConsole&) {
    startGame(3);
    block(0, 0, 80, 24);
    // Without a bound on the retries these would never return.
    const std::vector<Character*> letters = {new Character(), new Character('Z'),
                                             new Character(true)};
    for (Character* letter : letters) {
      const Position at = letter->getPosition();
      // The blocking 'Z' is put there too, not refused by the wall and left in the corner.
      EXPECT_TRUE(valueInRange(at.getX(), 2, 76) && valueInRange(at.getY(), 5, 21))
          << letter->getChar() << " at " << at.getX() << "," << at.getY();
    }
    EXPECT_TRUE(valueInRange(letters[0]->getChar(), 'A', 'Z'));
  });
}

// The search for a free column on a row looks only inside the band: a slip that began it at
// column 0 found the free cells left of the band, and the letter then drew columns inside the
// band for ever. Every cell of the band is taken here; the two columns left of it and those
// right of it are free.
TEST(Character, TheFreeCellSearchNeverLooksLeftOfTheBand) {
  ScenarioOptions options;
  options.timeout = 10;
  runScenario(
      [](Terminal&) {
        startGame(5);
        block(2, 0, 75, 24);
        const std::vector<Character*> letters = {new Character(), new Character('Q'),
                                                 new Character(true)};
        for (Character* letter : letters) {
          const Position at = letter->getPosition();
          EXPECT_TRUE(valueInRange(at.getX(), 2, 76) && valueInRange(at.getY(), 5, 21))
              << letter->getChar() << " at " << at.getX() << "," << at.getY();
        }
      },
      options);
}

TEST(Character, OnlyTheHeroCapturesIt) {
  enum Kind { FIXED, DRAWN, SCENERY };
  struct Case {
    const char* what;
    const char* otherType;
    Kind kind;
    bool letterFlies;  // otherwise the other object walks into the letter
    bool captured;
    int otherEndsAt;  // column of the walker after its move
  };
  const Case cases[] = {
      {"hero walks into a given letter", "Hero", FIXED, false, true, 10},  // both block
      {"hero walks into a drawn letter", "Hero", DRAWN, false, true, 11},
      {"hero walks through scenery", "Hero", SCENERY, false, false, 11},
      {"given letter flies into the hero", "Hero", FIXED, true, true, 10},
      {"drawn letter flies into the hero", "Hero", DRAWN, true, true, 10},
      {"some other object walks into it", "Probe", FIXED, false, false, 10},
      {"the type must match exactly", "hero", DRAWN, false, false, 11},
      {"letter flies into some other object", "Star", DRAWN, true, false, 10},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    int y = 3;
    for (const Case& c : cases) {
      y += 2;
      Probe* other = block(10, y, 1, 1, c.otherType);
      Character* letter = c.kind == FIXED   ? new Character('A')
                          : c.kind == DRAWN ? new Character()
                                            : new Character(true);
      if (c.letterFlies) {
        // From 12 a letter at one cell a frame first steps two cells, onto column 10.
        letter->setPosition(Position(12, y));
        letter->setXVelocity(-1.0f);
        runFrames(1);
      } else {
        letter->setPosition(Position(11, y));
        world().moveObject(other, Position(11, y));
        runFrames(1);
      }
      EXPECT_EQ(inWorld(letter), !c.captured) << c.what;
      EXPECT_EQ(other->count(COLLISION_EVENT), c.kind == SCENERY ? 0 : 1) << c.what;
      EXPECT_EQ(other->getPosition().getX(), c.otherEndsAt) << c.what;
    }
  });
}

TEST(Character, LetterContactIsIgnoredAndOtherEventsAreNotHandled) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Character* first = new Character('A');
    Character* second = new Character();
    EventCollision touch(first, second, first->getPosition());
    EXPECT_EQ(first->eventHandler(&touch), 1);
    EXPECT_EQ(second->eventHandler(&touch), 1);
    // Two letters on one cell: zero-size boxes never meet, so nothing is delivered either.
    EXPECT_EQ(world().moveObject(second, first->getPosition()), 0);
    EventStep step;
    Event other;
    EXPECT_EQ(first->eventHandler(&step), 0);
    EXPECT_EQ(first->eventHandler(&other), 0);
    runFrames(1);
    EXPECT_TRUE(inWorld(first));
    EXPECT_TRUE(inWorld(second));
  });
}

TEST(Character, LeavesTheWorldOnlyOverTheLeftEdge) {
  struct Case {
    const char* edge;
    Position from;
    Position to;
    bool deleted;
  };
  // The out-of-screen lines on an 80 by 24 screen lie before column 0 and row 0 and beyond
  // column 80 and row 24.
  const Case cases[] = {
      {"left", Position(0, 10), Position(-1, 10), true},
      {"right", Position(80, 10), Position(81, 10), false},
      {"top", Position(10, 0), Position(10, -1), false},
      {"bottom", Position(10, 24), Position(10, 25), false},
      {"top at column 0", Position(0, 0), Position(0, -1), false},
      {"bottom at column 0", Position(0, 24), Position(0, 25), false},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      Character* letter = new Character('L');
      letter->setPosition(c.from);
      EXPECT_EQ(world().moveObject(letter, c.to), 0) << c.edge;
      runFrames(1);
      ASSERT_EQ(inWorld(letter), !c.deleted) << c.edge;
      if (!c.deleted) {
        // It stays where it went, outside the screen.
        EXPECT_EQ(letter->getPosition().getX(), c.to.getX()) << c.edge;
        EXPECT_EQ(letter->getPosition().getY(), c.to.getY()) << c.edge;
      }
    }
    // A letter fired across the screen to the left is gone once it has crossed.
    Character* shot = new Character('S');
    shot->setPosition(Position(3, 8));
    shot->setXVelocity(-0.5f);
    runFrames(12);
    EXPECT_FALSE(inWorld(shot));
  });
}

TEST(Character, DrawnWhiteOnItsCell) {
  runScenario([](Terminal& terminal) {
    startGame(11);
    Character* given = new Character('W');
    given->setPosition(Position(10, 5));
    Character* drawn = new Character();
    drawn->setPosition(Position(30, 7));
    Character* scenery = new Character(true);
    scenery->setPosition(Position(50, 9));
    runFrames(1);
    terminal.sync();
    struct Case {
      Character* letter;
      int x;
      int y;
    };
    for (const Case& c : {Case{given, 10, 5}, Case{drawn, 30, 7}, Case{scenery, 50, 9}}) {
      const Terminal::Cell cell = terminal.cell(c.x, c.y);
      EXPECT_EQ(cell.ch, c.letter->getChar()) << terminal.dump();
      EXPECT_EQ(cell.color, 7) << c.x << "," << c.y;
    }
    EXPECT_EQ(terminal.row(5), std::string(10, ' ') + "W" + std::string(69, ' '));
  });
}

TEST(Character, WorldTooSmallForTheStartBandStillGetsACell) {
  ScenarioOptions tiny;
  tiny.columns = 5;
  tiny.rows = 7;
  runInMemory(
      [](MemoryConsole&) {
        startGame();
        // Extents of 4 by 6 leave no columns or rows for the band: each range counts as one, so
        // the column is 2 and the row 5, and the numbers are still drawn in the usual order.
        srandom(5);
        random();
        random();
        const long third = random();
        srandom(5);
        Character* letter = new Character();
        EXPECT_EQ(letter->getPosition().getX(), 2);
        EXPECT_EQ(letter->getPosition().getY(), 5);
        EXPECT_EQ(letter->getChar(), 'A' + third % 26);
      },
      tiny);
}
