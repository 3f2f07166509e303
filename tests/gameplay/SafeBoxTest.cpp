/*
 * Follows a SafeBox through its short life in an in-process game: it survives one frame, is gone
 * after the second, never blocks movement, and covers the 3 by 3 cells around its position until
 * then. Every test starts the game first, and all but the last load the sprites before making the
 * box, because the box looks up its sprite, and takes its extent from it, at construction. The
 * last test leaves the sprites out to see what remains of the box.
 */
#include "gameplay/SafeBox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Box.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

// Around the cell the hero starts on: column 7, half-way down an 80 by 24 screen.
const int START_X = 7;
const int START_Y = 11;

}  // namespace

TEST(SafeBox, LivesUntilTheEndOfTheFrameOfItsSecondStep) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    SafeBox* box = new SafeBox(Position(START_X, START_Y));
    EXPECT_EQ(box->getType(), "SafeBox");
    EXPECT_EQ(box->getSolidness(), SOLID_NONBLOCKING);
    EXPECT_EQ(box->getAltitude(), 0);
    EXPECT_EQ(box->getSprite(), ResourceManager::getInstance().getSprite("safebox"));
    EXPECT_EQ(box->getPosition().getX(), START_X);
    EXPECT_EQ(box->getPosition().getY(), START_Y);

    runFrames(1);
    ASSERT_TRUE(inWorld(box));
    terminal.sync();
    EXPECT_EQ(terminal.cell(START_X, START_Y).ch, '.') << terminal.dump();
    EXPECT_EQ(terminal.cell(START_X, START_Y).color, 4);  // the blue centre of its picture

    runFrames(1);
    // The box is deleted during this second frame, so no getter may be called through the pointer
    // from here on.
    EXPECT_FALSE(inWorld(box));
    terminal.sync();
    EXPECT_EQ(terminal.cell(START_X, START_Y).ch, ' ') << "deleted before that frame's drawing";
  });
}

TEST(SafeBox, KeepsLettersOffTheCellsAroundTheHerosStart) {
  runInMemory([](MemoryConsole&) {
    startGame();
    loadGameSprites();
    new SafeBox(Position(START_X, START_Y));
    // Letters draw start cells until isCollision finds nothing there; a letter has no box of
    // its own, so it meets whatever covers its cell.
    Probe* letter = new Probe("Character");
    letter->setPosition(Position(40, 20));
    // Asks about a cell without moving the letter, which stays at (40,20), well clear of the box.
    auto occupied = [letter](int x, int y) {
      return world().isCollision(letter, Position(x, y)).getCount() > 0;
    };
    // The scan is one ring wider than the picture: 9 of the 25 cells, columns 6 to 8 and rows 10
    // to 12, must be covered and the other 16 free, so a box too large fails as well as one too
    // small.
    for (int y = START_Y - 2; y <= START_Y + 2; y++) {
      for (int x = START_X - 2; x <= START_X + 2; x++) {
        const bool covered = x >= START_X - 1 && x <= START_X + 1 && y >= START_Y - 1 &&
                             y <= START_Y + 1;  // the 3 by 3 picture
        EXPECT_EQ(occupied(x, y), covered) << "(" << x << "," << y << ")";
      }
    }
    runFrames(2);
    EXPECT_FALSE(occupied(START_X, START_Y));  // free again once the level is under way
  });
}

TEST(SafeBox, HeroWalksOverItAndNeitherMinds) {
  runInMemory([](MemoryConsole&) {
    startGame();
    loadGameSprites();
    SafeBox* box = new SafeBox(Position(START_X, START_Y));
    Probe* hero = new Probe("Hero");
    // Column 5 is just outside the box, so the moves to columns 6 and 7 both land on covered cells
    // and give exactly two collisions.
    hero->setPosition(Position(START_X - 2, START_Y));
    hero->setBox(Box(Position(0, 0), 1, 1));
    EXPECT_EQ(world().moveObject(hero, Position(START_X - 1, START_Y)), 0);
    EXPECT_EQ(world().moveObject(hero, Position(START_X, START_Y)), 0);
    EXPECT_EQ(hero->count("__collision__"), 2);
    EXPECT_EQ(hero->getPosition().getX(), START_X);
    EXPECT_EQ(box->getPosition().getX(), START_X);
    EXPECT_EQ(box->getSolidness(), SOLID_NONBLOCKING);
    runFrames(1);
    EXPECT_TRUE(inWorld(box));  // collisions do not count as steps
    runFrames(1);
    EXPECT_FALSE(inWorld(box));
  });
}

TEST(SafeBox, WithoutItsSpriteWarnsAndCoversNothing) {
  runInMemory([](MemoryConsole&) {
    startGame();
    SafeBox* box = new SafeBox(Position(START_X, START_Y));
    const std::string warning = "SafeBox::SafeBox(): Warning! Sprite 'safebox' not found";
    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find(" Message: " + warning), std::string::npos) << log;
    EXPECT_EQ(log.find(warning + "\n"), std::string::npos) << "the warning ends its line";
    EXPECT_EQ(box->getSprite(), nullptr);
    EXPECT_EQ(box->getBox().getHorizontal(), 0);
    EXPECT_EQ(box->getBox().getVertical(), 0);
    Probe* letter = new Probe("Character");
    letter->setBox(Box(Position(0, 0), 1, 1));
    // A box of zero extent still occupies its own cell: column 6 is free, column 7 is not.
    EXPECT_EQ(world().isCollision(letter, Position(START_X - 1, START_Y)).getCount(), 0);
    EXPECT_EQ(world().isCollision(letter, Position(START_X, START_Y)).getCount(), 1);
    runFrames(2);
    EXPECT_FALSE(inWorld(box));
  });
}
