/*
 * Checks both kinds of star: one made without a position drifts left, speeds up and comes round
 * again from beyond the right edge, while one made with a position is debris that flies off at a
 * constant velocity and is deleted once outside. The tests that predict random values call
 * drawsFor just before the star draws and work out the expected result from the numbers it
 * returns, so the order and count of the draws are checked too. Where random() is compared with
 * the next number in the list, it shows that nothing else was drawn.
 */
#include "gameplay/Star.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/Box.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/WorldManager.h"
#include "tests/support/Draws.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

// The star must be on the screen when this is called, since its position is used directly as the
// cell to read.
void expectDrawnAt(Terminal& terminal, const Object* object, char ch, int color) {
  terminal.sync();
  const Position at = object->getPosition();
  const Terminal::Cell cell = terminal.cell(at.getX(), at.getY());
  EXPECT_EQ(cell.ch, ch) << "at (" << at.getX() << "," << at.getY() << ")\n" << terminal.dump();
  EXPECT_EQ(cell.color, color);
  EXPECT_TRUE(cell.bold);
}

}  // namespace

TEST(Star, WrappingStarDrawsItsSpeedThenRowThenColumn) {
  runInMemory([](MemoryConsole&) {
    startGame();
    const Box boundary = world().getBoundary();
    ASSERT_EQ(boundary.getHorizontal(), 79);
    ASSERT_EQ(boundary.getVertical(), 23);
    // No frame runs in this loop, so the stars pile up without stepping and no step takes a draw
    // between drawsFor and the next constructor.
    for (unsigned seed = 1; seed <= 300; seed++) {
      const std::vector<long> draws = drawsFor(seed, 3);
      Star* star = new Star;
      EXPECT_EQ(star->getType(), "Star");
      EXPECT_EQ(star->getSolidness(), NOT_SOLID);
      EXPECT_EQ(star->getAltitude(), 4);
      // The divisor runs from 1 to 7: a draw of 0 gives -0.5 columns a step, a draw of 6 about
      // -0.071.
      EXPECT_EQ(star->getXVelocity(), static_cast<float>(-0.5 / (draws[0] % 7 + 1)));
      EXPECT_EQ(star->getYVelocity(), 0.0f);
      // Rows 0 to 22; columns 20 to 98, the last twenty beyond the right edge.
      EXPECT_EQ(star->getPosition().getY(), draws[1] % 23) << "seed " << seed;
      EXPECT_EQ(star->getPosition().getX(), draws[2] % 79 + 20) << "seed " << seed;
    }
  });
}

TEST(Star, WrappingStarSpeedsUpForFiftyNineStepsThenHolds) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Star* star = new Star;
    // Far beyond the right edge, where drifting left crosses no screen edge for 100 frames.
    star->setPosition(Position(1000, 5));
    const float start = star->getXVelocity();
    float expected = start;
    // Seeded after the constructor has taken its own draws, so the first number belongs to the
    // first step. The 60th is kept to show where the drawing stopped.
    const std::vector<long> draws = drawsFor(17, 60);
    for (int step = 0; step < 59; step++) {
      runFrames(1);
      // Each step adds between 0.01 and 0.05 to the leftward speed. The sum is rounded back to
      // float every time because the comparison is exact; a running total in double could end on a
      // different value.
      expected = static_cast<float>(expected - 0.05 / (draws[step] % 5 + 1));
      ASSERT_EQ(star->getXVelocity(), expected) << "step " << step + 1;
    }
    EXPECT_LE(expected, start - 59 * 0.01f + 0.0001f);  // at least 0.01 a step
    // Even at the greatest possible speed, 0.5 + 59 * 0.05 = 3.45 columns a step, 100 steps cover
    // at most 345 columns, so the star is still far to the right of the screen.
    runFrames(41);
    EXPECT_EQ(star->getXVelocity(), expected);
    EXPECT_EQ(random(), draws[59]);  // the steps after the 59th drew nothing
    EXPECT_EQ(star->getPosition().getY(), 5);
  });
}

TEST(Star, WrappingStarLeavesOnTheLeftAndComesBackFromBeyondTheRight) {
  runScenario([](Terminal& terminal) {
    startGame();
    Star* star = new Star;
    star->setPosition(Position(1000, 7));
    runFrames(59);  // up to full speed, so that no step draws any more
    const float speed = star->getXVelocity();

    star->setPosition(Position(0, 7));
    // Coming round draws the row first and then the column, with no draw for speed. Draws of 25
    // and 47 would put the star on row 2, column 79 + 7 = 86.
    const std::vector<long> draws = drawsFor(23, 3);
    runFrames(1);
    ASSERT_TRUE(inWorld(star));
    EXPECT_EQ(star->getPosition().getX(), 79 + draws[1] % 20);
    EXPECT_EQ(star->getPosition().getY(), draws[0] % 23);
    EXPECT_EQ(star->getXVelocity(), speed);

    // Back across the right edge and onto the screen on its new row, with no out event (which
    // would have drawn again).
    for (int frame = 0; frame < 60 && star->getPosition().getX() > 40; frame++) {
      runFrames(1);
    }
    // The loop may also end on its frame limit, so the arrival is checked here; it also makes the
    // position a cell that expectDrawnAt can read.
    EXPECT_LE(star->getPosition().getX(), 40);
    EXPECT_GE(star->getPosition().getX(), 0);
    EXPECT_EQ(star->getPosition().getY(), draws[0] % 23);
    EXPECT_EQ(random(), draws[2]);
    expectDrawnAt(terminal, star, '.', 7);
  });
}

TEST(Star, AfterRemoveHyperTheNextExitDeletesTheStar) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Star* draining = new Star;
    draining->setPosition(Position(2, 3));
    draining->removeHyper();
    Star* wrapping = new Star;  // made afterwards: still a wrapping star
    wrapping->setPosition(Position(0, 4));

    runFrames(1);
    // Not deleted on the spot: it drifts on until it leaves.
    ASSERT_TRUE(inWorld(draining));
    EXPECT_EQ(draining->getPosition().getX(), 1);
    ASSERT_TRUE(inWorld(wrapping));
    EXPECT_GE(wrapping->getPosition().getX(), 79);

    int lastX = draining->getPosition().getX();
    for (int frame = 0; frame < 20 && inWorld(draining); frame++) {
      // Being sent round would show as a jump to column 79 or beyond, so a column that never grows
      // rules it out.
      EXPECT_LE(draining->getPosition().getX(), lastX);  // never sent round again
      lastX = draining->getPosition().getX();
      runFrames(1);
    }
    EXPECT_FALSE(inWorld(draining));
    EXPECT_TRUE(inWorld(wrapping));
  });
}

TEST(Star, DebrisFliesOffInADirectionThatIsNeverStill) {
  runInMemory([](MemoryConsole&) {
    startGame();
    int stillDraws = 0;
    for (unsigned seed = 1; seed <= 1000; seed++) {
      const std::vector<long> draws = drawsFor(seed, 2);
      // The remainders 0 to 6 become -3 to 3, with the horizontal part drawn first.
      const int x = static_cast<int>(draws[0] % 7) - 3;
      const int y = static_cast<int>(draws[1] % 7) - 3;
      Star* debris = new Star(Position(40, 12));
      // Two draws that both leave 3 would give (0, 0), a star that never leaves; such debris gets
      // (5, 0) instead. About one seed in 49 does this, some 20 of the 1000.
      if (x == 0 && y == 0) {
        stillDraws++;
        EXPECT_EQ(debris->getXVelocity(), 5.0f) << "seed " << seed;
        EXPECT_EQ(debris->getYVelocity(), 0.0f) << "seed " << seed;
      } else {
        EXPECT_EQ(debris->getXVelocity(), static_cast<float>(x)) << "seed " << seed;
        EXPECT_EQ(debris->getYVelocity(), static_cast<float>(y)) << "seed " << seed;
      }
      EXPECT_EQ(debris->getPosition().getX(), 40);
      EXPECT_EQ(debris->getPosition().getY(), 12);
      EXPECT_EQ(debris->getType(), "Star");
      EXPECT_EQ(debris->getSolidness(), NOT_SOLID);
      EXPECT_EQ(debris->getAltitude(), 4);
    }
    EXPECT_GT(stillDraws, 0);  // the seeds did include the (0, 0) draw
  });
}

TEST(Star, DebrisKeepsItsSpeedAndIsDeletedAtTheScreenEdge) {
  runScenario([](Terminal& terminal) {
    startGame(4);
    // Keeps the velocity each star was made with, to compare against after every frame.
    struct Flying {
      Star* star;
      float xVelocity;
      float yVelocity;
    };
    std::vector<Flying> flying;
    for (int i = 0; i < 30; i++) {
      Star* star = new Star(Position(40, 12));
      flying.push_back({star, star->getXVelocity(), star->getYVelocity()});
    }
    runFrames(1);
    // Looks for a star that has left the shared starting cell. After one step it is at most five
    // cells away, so it is still on the screen.
    for (const Flying& f : flying) {
      if (f.star->getPosition().getX() != 40 || f.star->getPosition().getY() != 12) {
        expectDrawnAt(terminal, f.star, '.', 7);
        break;
      }
    }
    // The slowest debris moves one cell a step and is at most 41 columns from leaving, so 80
    // frames are ample.
    for (int frame = 0; frame < 80 && !flying.empty(); frame++) {
      // Rebuilt each round so that pointers to deleted stars are dropped before anything reads
      // through them again.
      std::vector<Flying> left;
      for (const Flying& f : flying) {
        if (!inWorld(f.star)) {
          continue;
        }
        // Still in the world means still inside the lines that raise an out event.
        const Position at = f.star->getPosition();
        EXPECT_GE(at.getX(), 0);
        EXPECT_LE(at.getX(), 80);
        EXPECT_GE(at.getY(), 0);
        EXPECT_LE(at.getY(), 24);
        EXPECT_EQ(f.star->getXVelocity(), f.xVelocity);  // debris never accelerates
        EXPECT_EQ(f.star->getYVelocity(), f.yVelocity);
        left.push_back(f);
      }
      flying = left;
      runFrames(1);
    }
    EXPECT_TRUE(flying.empty());
  });
}

TEST(Star, TerminalOfOneRowOrColumnStillGetsAField) {
  // A world without height or width leaves nothing to draw a row or column from: the star then
  // takes 0 there, and every draw is still taken.
  struct Case {
    int columns;
    int rows;
  };
  const Case cases[] = {{80, 1}, {1, 24}, {1, 1}};
  for (const Case& c : cases) {
    ScenarioOptions options;
    options.columns = c.columns;
    options.rows = c.rows;
    runInMemory(
        [&](MemoryConsole&) {
          startGame();
          const int width = c.columns - 1;
          const int height = c.rows - 1;
          std::vector<long> draws = drawsFor(31, 6);
          Star* star = new Star;
          // The remainder is taken only for a size above zero, since dividing by zero is
          // undefined. The column still comes from the third draw, because the row uses up its own
          // even when it has no choice.
          EXPECT_EQ(star->getPosition().getY(), height > 0 ? draws[1] % height : 0);
          EXPECT_EQ(star->getPosition().getX(), (width > 0 ? draws[2] % width : 0) + 20);

          runFrames(59);  // full speed: the steps draw no more
          star->setPosition(Position(0, 0));
          // Seeds again, because the 59 steps took draws that are not predicted here.
          draws = drawsFor(37, 3);
          runFrames(1);
          // With a width of 0 the star returns to a column from 0 to 19, with 79 to one from 79 to
          // 98.
          EXPECT_EQ(star->getPosition().getX(), width + draws[1] % 20);
          EXPECT_EQ(star->getPosition().getY(), height > 0 ? draws[0] % height : 0);
          EXPECT_EQ(random(), draws[2]);
        },
        options);
  }
}
