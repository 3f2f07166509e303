/*
 * Checks how a hostile letter picks its start cell, drifts, bounces or vanishes at an edge, reacts
 * to contact, homes on the hero and is drawn. Each test calls startGame inside runInMemory or
 * runScenario before it creates an object, then drives the letter through runFrames, moveObject or
 * a hand-made event and reads back position, velocity and presence in the world. Random results
 * are predicted by replay: seed, draw the expected numbers, seed again, construct. That makes the
 * order and number of draws in the constructors part of what is tested. Letters are created with
 * plain new and are not deleted here.
 */
#include "gameplay/EvilCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Box.h"
#include "engine/EventCollision.h"
#include "engine/GameManager.h"
#include "engine/Object.h"
#include "engine/WorldManager.h"
#include "gameplay/Character.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

namespace {

// On the 80 by 24 test terminal the world's extents are 79 by 23: a hostile letter starts in
// columns 0 to 78 and rows 4 to 22, and bounces back to columns 1 and 77 and rows 1 and 21.
const int START_COLUMNS = 79;
// Used as random() % 19 + 4, which yields rows 4 to 22 and so leaves the top four rows free.
const int START_ROWS = 19;

WorldManager& world() {
  return WorldManager::getInstance();
}

// One axis of the drift as the game draws it.
float drift(long coin) {
  // One draw gives a divisor from 1 to 10, hence speeds from 0.8 down to 0.08. The coin is passed
  // in rather than drawn here because the game draws both coins before either speed.
  const double speed = 0.8 / static_cast<double>(random() % 10 + 1);
  return static_cast<float>(coin == 1 ? -speed : speed);
}

// The constructor still draws a random start cell, which setPosition then replaces, so each call
// advances the random sequence. Index 0 makes the letter an 'A'.
EvilCharacter* letterAt(int x, int y, float xVelocity, float yVelocity, bool destroyOnOut = false) {
  EvilCharacter* letter = new EvilCharacter(0, destroyOnOut);
  letter->setPosition(Position(x, y));
  letter->setXVelocity(xVelocity);
  letter->setYVelocity(yVelocity);
  return letter;
}

// The letter flies at 0.85 cells a frame straight from `from` at the hero's cell.
void expectHeadingFor(const EvilCharacter* letter, Position from, Position hero) {
  // `from` must be the cell held before the frame that set the course, since that frame also moves
  // the letter. From (5,5) to a hero at (70,20), dx is 65 and dy is 15, a distance of about 66.7,
  // so the velocity is about (0.828, 0.191).
  const int dx = hero.getX() - from.getX();
  const int dy = hero.getY() - from.getY();
  const float vx = letter->getXVelocity();
  const float vy = letter->getYVelocity();
  EXPECT_NEAR(std::sqrt(vx * vx + vy * vy), 0.85, 1e-5);
  // The cross product is zero when velocity and offset lie on one line: 0.828 * 15 and 0.191 * 65
  // are both about 12.4. It is also zero for a letter flying directly away, so the sign of the dot
  // product below has to settle the direction.
  EXPECT_NEAR(vx * dy - vy * dx, 0.0, 1e-4) << "not aimed at the hero";
  EXPECT_GT(vx * dx + vy * dy, 0.0f) << "flying away from the hero";
}

}  // namespace

TEST(EvilCharacter, ConstructorsDrawInTheGamesOrder) {
  runInMemory([](MemoryConsole&) {
    startGame();
    for (unsigned seed : {1u, 9u, 4242u}) {
      // A letter of the creator's choosing draws only its start cell.
      srandom(seed);
      // Column before row, in separate statements: swapping the two draws would predict a
      // different cell from the same seed.
      long column = random() % START_COLUMNS;
      long row = random() % START_ROWS + 4;
      // The number after the last expected draw serves as a marker. If the constructor drew one
      // number more or fewer, the random() call after it would return a different value.
      long next = random();
      srandom(seed);
      EvilCharacter* given = new EvilCharacter(7, true);
      EXPECT_EQ(given->getPosition().getX(), column) << seed;
      EXPECT_EQ(given->getPosition().getY(), row) << seed;
      EXPECT_EQ(random(), next) << seed;
      EXPECT_EQ(given->getChar(), 'H');
      EXPECT_EQ(given->getXVelocity(), 0.0f);
      EXPECT_EQ(given->getYVelocity(), 0.0f);
      EXPECT_EQ(given->getType(), "EvilCharacter");
      EXPECT_EQ(given->getAltitude(), 1);
      EXPECT_EQ(given->getSolidness(), SOLID_NONBLOCKING);

      // A drifting one: both coins, both speeds, the letter, then the start cell.
      srandom(seed);
      // Five draws come before the start cell here: two coins, two speeds and the letter. The
      // taken-cell test below skips the same five through its drawsBefore field.
      const long xCoin = random() % 2;
      const long yCoin = random() % 2;
      const float vx = drift(xCoin);
      const float vy = drift(yCoin);
      const long index = random() % 26;
      column = random() % START_COLUMNS;
      row = random() % START_ROWS + 4;
      next = random();
      srandom(seed);
      EvilCharacter* drifting = new EvilCharacter();
      EXPECT_EQ(drifting->getXVelocity(), vx) << seed;
      EXPECT_EQ(drifting->getYVelocity(), vy) << seed;
      EXPECT_EQ(drifting->getChar(), 'A' + index) << seed;
      EXPECT_EQ(drifting->getPosition().getX(), column) << seed;
      EXPECT_EQ(drifting->getPosition().getY(), row) << seed;
      EXPECT_EQ(random(), next) << seed;
      EXPECT_EQ(drifting->getAltitude(), 1);
      EXPECT_EQ(drifting->getSolidness(), SOLID_NONBLOCKING);
    }
    // Both ends of the index range, 0 and 25, map to the ends of the alphabet.
    EXPECT_EQ((new EvilCharacter(0, false))->getChar(), 'A');
    EXPECT_EQ((new EvilCharacter(25, false))->getChar(), 'Z');
  });
}

TEST(EvilCharacter, DriftsInAllFourDiagonalsAtTheTenSpeeds) {
  runInMemory([](MemoryConsole&) {
    startGame(17);
    std::set<std::pair<bool, bool>> directions;
    std::set<float> speeds;
    for (int i = 0; i < 64; i++) {
      EvilCharacter* letter = new EvilCharacter();
      // Each pair holds the signs of the two velocities, so four distinct pairs mean that all four
      // diagonals occurred.
      directions.insert({letter->getXVelocity() > 0, letter->getYVelocity() > 0});
      speeds.insert(std::fabs(letter->getXVelocity()));
      speeds.insert(std::fabs(letter->getYVelocity()));
    }
    EXPECT_EQ(directions.size(), 4u);
    for (float speed : speeds) {
      // Dividing 0.8 by the speed recovers the divisor: a speed of 0.1 gives 8. The velocity is
      // stored as a float, so the quotient is only close to a whole number and is compared with a
      // tolerance.
      const double divisor = 0.8 / speed;
      EXPECT_NEAR(divisor, std::round(divisor), 1e-4) << speed;
      EXPECT_TRUE(valueInRange(static_cast<int>(std::round(divisor)), 1, 10)) << speed;
    }
    // Guards against a constant or nearly constant speed. The bound stays below ten because 128
    // random draws need not hit every divisor.
    EXPECT_GT(speeds.size(), 5u);
  });
}

TEST(EvilCharacter, TakenStartCellStepsRightAlongTheRow) {
  struct Case {
    const char* what;
    int drawsBefore;  // numbers drawn before the start cell
    EvilCharacter* (*make)();
  };
  const Case cases[] = {
      {"given letter", 0, [] { return new EvilCharacter(3, false); }},
      {"drifting letter", 5, [] { return new EvilCharacter(); }},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    Probe* wall = block(0, 0, 1, 1);
    for (const Case& c : cases) {
      int stepped = 0;
      for (unsigned seed = 1; seed <= 20; seed++) {
        srandom(seed);
        // Discards the numbers the constructor uses for coins, speeds and letter, so that the next
        // two draws are the start cell.
        for (int i = 0; i < c.drawsBefore; i++) {
          random();
        }
        const int column = static_cast<int>(random() % START_COLUMNS);
        const int row = static_cast<int>(random() % START_ROWS + 4);
        // A wall from the drawn cell to at most column 76, so the free cell is on the screen.
        const int width = std::min(1 + static_cast<int>(seed % 6), 77 - column);
        // Columns 77 and 78 leave no room for a wall and are skipped. For column 74 and seed 5 the
        // width is min(6, 3) = 3, so the wall covers 74 to 76 and the letter must end on 77.
        if (width <= 0) {
          continue;
        }
        wall->setPosition(Position(column, row));
        wall->setBox(Box(Position(0, 0), width, 1));
        // Seeding again makes the constructor draw the very cell the wall has just been moved
        // onto.
        srandom(seed);
        EvilCharacter* letter = c.make();
        EXPECT_EQ(letter->getPosition().getX(), column + width) << c.what << " seed " << seed;
        EXPECT_EQ(letter->getPosition().getY(), row) << c.what << " seed " << seed;
        stepped++;
      }
      // Seeds can be skipped above, so this makes sure that enough of the 20 really exercised the
      // step to the right.
      EXPECT_GT(stepped, 10) << c.what;
    }
  });
}

TEST(EvilCharacter, StartCellsAvoidEverySolidBox) {
  runInMemory([](MemoryConsole&) {
    startGame(8);
    // Obstacles end well left of the right edge, so a letter stepping past one stays on screen.
    const std::vector<Probe*> solids = {
        block(0, 4, 25, 10),
        block(30, 10, 20, 13, "Probe", SOLID_NONBLOCKING),
        block(55, 4, 10, 19),
        block(0, 18, 28, 5),
    };
    // Covers the whole screen but is not solid. If the search for a start cell counted it as an
    // obstacle, no cell on the screen would be free.
    block(0, 0, 80, 24, "Probe", NOT_SOLID);
    for (int i = 0; i < 300; i++) {
      // Odd rounds use the drifting constructor and even rounds the one with a given letter, half
      // of those set to vanish at the edge, so both constructors have to respect the obstacles.
      EvilCharacter* letter = i % 2 ? new EvilCharacter() : new EvilCharacter(i % 26, i % 4 == 0);
      const Position at = letter->getPosition();
      EXPECT_TRUE(valueInRange(at.getY(), 4, 22)) << at.getY();
      for (Probe* solid : solids) {
        EXPECT_FALSE(boxContainsPoint(getWorldBox(solid), at)) << at.getX() << "," << at.getY();
      }
    }
  });
}

TEST(EvilCharacter, NoFreeStartCellStillEndsOnTheCellDrawn) {
  runInMemory([](MemoryConsole&) {
    startGame();
    // A wall a million columns wide: stepping right cell by cell would not end in any sensible
    // time, and would end far off the screen.
    block(-5, 0, 1000000, 30);
    srandom(99);
    const long column = random() % START_COLUMNS;
    const long row = random() % START_ROWS + 4;
    srandom(99);
    EvilCharacter* letter = new EvilCharacter(4, false);
    EXPECT_EQ(letter->getPosition().getX(), column);
    EXPECT_EQ(letter->getPosition().getY(), row);
    runFrames(1);
    EXPECT_TRUE(inWorld(letter));  // put there, not destroyed by a contact inside its making
  });
}

TEST(EvilCharacter, BouncesBackInsideEachEdge) {
  struct Case {
    const char* edge;
    Position from;
    Position to;
    float vx, vy;
    Position back;
    float backVx, backVy;
  };
  // The moves start on the last cell that still counts as inside, up to column 80 and row 24, and
  // go one cell beyond. Only the velocity of an axis that is turned back changes sign; the other
  // keeps its value.
  const Case cases[] = {
      {"left", Position(0, 10), Position(-1, 10), -0.5f, 0.2f, Position(1, 10), 0.5f, 0.2f},
      {"right", Position(80, 10), Position(81, 10), 0.5f, 0.2f, Position(77, 10), -0.5f, 0.2f},
      {"top", Position(10, 0), Position(10, -1), 0.2f, -0.5f, Position(10, 1), 0.2f, 0.5f},
      {"bottom", Position(10, 24), Position(10, 25), 0.2f, 0.5f, Position(10, 21), 0.2f, -0.5f},
      {"top left", Position(0, 0), Position(-1, -1), -0.4f, -0.3f, Position(1, 1), 0.4f, 0.3f},
      {"bottom right", Position(80, 24), Position(81, 25), 0.4f, 0.3f, Position(77, 21), -0.4f,
       -0.3f},
      // Over the top or bottom near a side: only columns beyond 78 are turned back as well.
      {"top at column 0", Position(0, 0), Position(0, -1), 0.2f, -0.5f, Position(0, 1), 0.2f, 0.5f},
      {"top at column 79", Position(79, 0), Position(79, -1), 0.2f, -0.5f, Position(77, 1), -0.2f,
       0.5f},
      {"bottom at column 78", Position(78, 24), Position(78, 25), 0.2f, 0.5f, Position(78, 21),
       0.2f, -0.5f},
      {"bottom at column 80", Position(80, 24), Position(80, 25), 0.2f, 0.5f, Position(77, 21),
       -0.2f, -0.5f},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      EvilCharacter* letter = letterAt(c.from.getX(), c.from.getY(), c.vx, c.vy);
      // The position is read with no frame in between, so the bounce has to be complete by the
      // time moveObject returns. The call reports 0 although the letter ends up on the bounce cell
      // and not on the target.
      EXPECT_EQ(world().moveObject(letter, c.to), 0) << c.edge;
      EXPECT_EQ(letter->getPosition().getX(), c.back.getX()) << c.edge;
      EXPECT_EQ(letter->getPosition().getY(), c.back.getY()) << c.edge;
      EXPECT_EQ(letter->getXVelocity(), c.backVx) << c.edge;
      EXPECT_EQ(letter->getYVelocity(), c.backVy) << c.edge;
      // Stops the letter so that the frame run after the loop cannot carry it anywhere else.
      letter->setXVelocity(0);
      letter->setYVelocity(0);
    }
    runFrames(1);
    // Bouncing letters stay in the world.
    EXPECT_EQ(world().getAllObjects().getCount(), static_cast<int>(std::size(cases)));
  });
}

TEST(EvilCharacter, LooseLetterTurnsAtEveryEdgeAndStaysOnTheScreen) {
  runInMemory([](MemoryConsole&) {
    startGame();
    EvilCharacter* letter = letterAt(40, 12, 0.8f, 0.6f);
    std::set<std::string> turned;
    // At 0.8 columns a frame, crossing 80 columns takes about 100 frames, and at 0.6 rows a frame
    // the height takes about 40, so 400 frames leave time to reach all four edges.
    for (int frame = 0; frame < 400; frame++) {
      const float vx = letter->getXVelocity();
      const float vy = letter->getYVelocity();
      runFrames(1);
      const Position at = letter->getPosition();
      ASSERT_TRUE(valueInRange(at.getX(), 0, 80) && valueInRange(at.getY(), 0, 24))
          << "frame " << frame << " at " << at.getX() << "," << at.getY();
      // A velocity that was negative before the frame and positive after it can only have turned
      // at the left edge; the three checks below work the same way.
      if (vx < 0 && letter->getXVelocity() > 0) {
        turned.insert("left");
      }
      if (vx > 0 && letter->getXVelocity() < 0) {
        turned.insert("right");
      }
      if (vy < 0 && letter->getYVelocity() > 0) {
        turned.insert("top");
      }
      if (vy > 0 && letter->getYVelocity() < 0) {
        turned.insert("bottom");
      }
    }
    EXPECT_EQ(turned, (std::set<std::string>{"bottom", "left", "right", "top"}));
  });
}

TEST(EvilCharacter, VanishesAtAnyEdgeWhenSetTo) {
  struct Case {
    const char* edge;
    Position from;
    Position to;
  };
  const Case cases[] = {
      {"left", Position(0, 10), Position(-1, 10)},
      {"right", Position(80, 10), Position(81, 10)},
      {"top", Position(10, 0), Position(10, -1)},
      {"bottom", Position(10, 24), Position(10, 25)},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      // With zero velocity the letter crosses the edge only through the moveObject call below. The
      // last argument selects vanishing instead of bouncing.
      EvilCharacter* letter = letterAt(c.from.getX(), c.from.getY(), 0, 0, true);
      world().moveObject(letter, c.to);
      runFrames(1);
      EXPECT_FALSE(inWorld(letter)) << c.edge;
    }
  });
}

TEST(EvilCharacter, AnyContactButWithAnotherLetterDestroysIt) {
  struct Case {
    const char* otherType;
    bool destroyed;
  };
  // The other object is a probe that carries only the type name, so the outcome depends on that
  // string alone. The lower-case "evilcharacter" destroys the letter, which shows that the
  // comparison respects case.
  const Case cases[] = {
      {"Hero", true},       {"BossSkull", true},      {"PowerupShield", true}, {"SafeBox", true},
      {"Character", false}, {"EvilCharacter", false}, {"evilcharacter", true},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    int y = 3;
    for (const Case& c : cases) {
      // Gives each case its own row, 5, 7, 9 and so on to 17, so a surviving letter cannot touch
      // the probe of a later case.
      y += 2;
      Probe* other = block(10, y, 1, 1, c.otherType);
      // From 12 a letter at one cell a frame first steps two cells, onto column 10.
      EvilCharacter* letter = letterAt(12, y, -1.0f, 0);
      runFrames(1);
      EXPECT_EQ(other->count(COLLISION_EVENT), 1) << c.otherType;
      EXPECT_EQ(inWorld(letter), !c.destroyed) << c.otherType;
      if (inWorld(letter)) {
        letter->setXVelocity(0);
      }
    }

    // Contact between real letters, should it ever be delivered, is ignored by both kinds.
    EvilCharacter* hostile = new EvilCharacter(1, false);
    EvilCharacter* twin = new EvilCharacter();
    Character* friendly = new Character('F');
    // These events are built by hand and passed straight to the handlers. The hostile letter is
    // the first object in one and the second in the other, so it must recognise its partner from
    // either side.
    EventCollision withFriend(hostile, friendly, hostile->getPosition());
    EventCollision withTwin(twin, hostile, hostile->getPosition());
    EXPECT_EQ(hostile->eventHandler(&withFriend), 1);
    EXPECT_EQ(friendly->eventHandler(&withFriend), 1);
    EXPECT_EQ(hostile->eventHandler(&withTwin), 1);
    EXPECT_EQ(twin->eventHandler(&withTwin), 1);
    Event other;
    // An event that is no collision returns 0 for not handled, while the ignored contacts above
    // still return 1.
    EXPECT_EQ(hostile->eventHandler(&other), 0);
    runFrames(1);
    EXPECT_TRUE(inWorld(hostile));
    EXPECT_TRUE(inWorld(twin));
    EXPECT_TRUE(inWorld(friendly));
  });
}

TEST(EvilCharacter, HomesOnTheHeroEvery49Steps) {
  runInMemory([](MemoryConsole&) {
    startGame();
    GameManager::getInstance().setFrameTime(33);
    Probe* hero = block(70, 20, 1, 1, "Hero");
    EvilCharacter* letter = letterAt(5, 5, 0, 0);
    runFrames(1);
    EXPECT_EQ(letter->getXVelocity(), 0.0f) << "homing is off until switched on";

    letter->setTracksPlayer(true);
    // Read before the frame, because the course is set from the cell the letter holds before it
    // moves.
    Position from = letter->getPosition();
    runFrames(1);
    expectHeadingFor(letter, from, hero->getPosition());
    const float vx = letter->getXVelocity();
    const float vy = letter->getYVelocity();

    // The hero moves away at once, yet the course holds for the next 48 steps.
    hero->setPosition(Position(5, 20));
    // Step 1 set the course, steps 2 to 49 must keep it, and the frame after the loop is step 50,
    // which aims again: 49 steps from one aim to the next.
    for (int step = 2; step <= 49; step++) {
      runFrames(1);
      ASSERT_EQ(letter->getXVelocity(), vx) << "step " << step;
      ASSERT_EQ(letter->getYVelocity(), vy) << "step " << step;
    }
    from = letter->getPosition();
    runFrames(1);
    expectHeadingFor(letter, from, hero->getPosition());
    // By now the letter has flown some 40 columns to the right of its start at column 5, where the
    // hero now stands in another row, so the new course must point left.
    EXPECT_LT(letter->getXVelocity(), 0.0f);
    EXPECT_TRUE(inWorld(letter));
  });
}

TEST(EvilCharacter, WithoutAHeroKeepsItsCourseAndLooksEveryStep) {
  runInMemory([](MemoryConsole&) {
    startGame();
    GameManager::getInstance().setFrameTime(33);
    EvilCharacter* letter = letterAt(10, 10, 0.3f, -0.1f);
    letter->setTracksPlayer(true);
    block(30, 15, 1, 1, "Probe");  // not the hero
    // Twenty steps are fewer than the 49 of a countdown, so a letter that had started one on its
    // first step would still be holding its course when the hero appears. At this velocity it also
    // stays well away from the probe.
    runFrames(20);
    EXPECT_EQ(letter->getXVelocity(), 0.3f);
    EXPECT_EQ(letter->getYVelocity(), -0.1f);

    // Had it waited out a countdown it would not turn on the very next step.
    Probe* hero = block(60, 20, 1, 1, "Hero");
    const Position from = letter->getPosition();
    runFrames(1);
    expectHeadingFor(letter, from, hero->getPosition());
  });
}

TEST(EvilCharacter, OnTheHerosCellKeepsItsVelocity) {
  runInMemory([](MemoryConsole&) {
    startGame();
    GameManager::getInstance().setFrameTime(33);
    block(30, 10, 1, 1, "Hero");
    // Letter and hero share a cell, so the offset is (0, 0) and has no direction. Scaling it to a
    // length of 0.85 would divide by zero, hence the old velocity has to stay.
    EvilCharacter* letter = letterAt(30, 10, 0.2f, 0.1f);
    letter->setTracksPlayer(true);
    runFrames(1);
    EXPECT_EQ(letter->getXVelocity(), 0.2f);
    EXPECT_EQ(letter->getYVelocity(), 0.1f);
    // The countdown started over, so one cell away it still holds its course for now.
    EXPECT_EQ(letter->getPosition().getX(), 31);
    runFrames(1);
    EXPECT_EQ(letter->getXVelocity(), 0.2f);
    EXPECT_EQ(letter->getYVelocity(), 0.1f);
  });
}

TEST(EvilCharacter, DrawnRedOnItsCellBesideAWhiteLetter) {
  runScenario([](Terminal& terminal) {
    startGame();
    EvilCharacter* hostile = letterAt(12, 5, 0, 0);
    EvilCharacter* drifting = new EvilCharacter();
    // A drifting letter starts with a random velocity and cell, so both are overwritten to make
    // its place on the screen predictable.
    drifting->setXVelocity(0);
    drifting->setYVelocity(0);
    drifting->setPosition(Position(40, 15));
    Character* friendly = new Character('W');
    friendly->setPosition(Position(13, 5));
    runFrames(1);
    terminal.sync();
    EXPECT_EQ(terminal.cell(12, 5).ch, 'A') << terminal.dump();
    EXPECT_EQ(terminal.cell(12, 5).color, 1);
    EXPECT_EQ(terminal.cell(13, 5).ch, 'W');
    EXPECT_EQ(terminal.cell(13, 5).color, 7);
    EXPECT_EQ(terminal.cell(40, 15).ch, drifting->getChar());
    EXPECT_EQ(terminal.cell(40, 15).color, 1);
    // Compares the full row of 80 columns, 12 blanks, two letters and 66 blanks, so a stray
    // character anywhere in it would show up.
    EXPECT_EQ(terminal.row(5), std::string(12, ' ') + "AW" + std::string(66, ' '));
    EXPECT_TRUE(inWorld(hostile));
  });
}

TEST(EvilCharacter, WorldTooSmallForTheStartBandStillGetsACell) {
  runInMemory(
      [](MemoryConsole&) {
        startGame();
        // Extents of 4 by 4 leave no rows below the top four: that range counts as one, so the
        // row is 4, and the column is drawn first as usual.
        srandom(5);
        // The column is taken modulo the horizontal extent, 4 here just as 79 on the full-size
        // screen, so it lies between 0 and 3.
        const long column = random() % 4;
        srandom(5);
        EvilCharacter* letter = new EvilCharacter(2, false);
        EXPECT_EQ(letter->getPosition().getX(), column);
        EXPECT_EQ(letter->getPosition().getY(), 4);
        EXPECT_EQ(letter->getChar(), 'C');
      },
      ScenarioOptions{5, 5});
  runInMemory(
      [](MemoryConsole&) {
        startGame();
        // A world without a single column: where the letter ends up means little, but making
        // it must not take a remainder by zero.
        EvilCharacter* letter = new EvilCharacter();
        // Checks only that construction finished and the letter was added to the world; its
        // position is deliberately left open.
        EXPECT_TRUE(inWorld(letter));
      },
      ScenarioOptions{1, 3});
}
