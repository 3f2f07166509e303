#include "gameplay/PowerupHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Box.h"
#include "engine/GameManager.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"
#include "gameplay/PowerupShield.h"
#include "gameplay/PowerupWildcard.h"
#include "tests/support/Draws.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

bool isPowerup(const Object* object) {
  return object->getType() == "PowerupShield" || object->getType() == "PowerupWildcard";
}

int powerupCount() {
  int count = 0;
  const ObjectList all = world().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    count += isPowerup(walk.currentObject()) ? 1 : 0;
  }
  return count;
}

// The first seed whose first `count` draws pass the test. Spawner draws that make nothing
// leave no trace, so the tests pick seeds whose draws show on the screen or in the world.
template <typename Test>
unsigned seedWhere(int count, Test test) {
  for (unsigned seed = 1; seed < 1000000; seed++) {
    if (test(drawsFor(seed, count))) {
      return seed;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

Probe* standIn(const std::string& type, int x, int y) {
  Probe* probe = new Probe(type);
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), 1, 1));
  return probe;
}

bool rowShows(Terminal& terminal, int y, int x, const std::string& text, int color) {
  for (size_t i = 0; i < text.size(); i++) {
    const Terminal::Cell cell = terminal.cell(x + static_cast<int>(i), y);
    if (cell.ch != text[i] || cell.color != color) {
      return false;
    }
  }
  return true;
}

struct Touch {
  const char* other;  // the type of what the powerup meets
  bool otherMoves;    // the other walks onto the powerup, rather than the powerup drifting on
  bool removed;
};

// Each powerup in its own column of the screen with its partner beside it; one frame later the
// powerups met by the hero or the skull boss are gone and the rest drift on.
template <typename Powerup>
void checkTouches(const std::vector<Touch>& touches) {
  runInMemory([&](MemoryConsole&) {
    startGame();
    loadGameSprites();
    std::vector<Object*> powerups;
    std::vector<Probe*> others;
    for (size_t i = 0; i < touches.size(); i++) {
      const int x = 10 + 12 * static_cast<int>(i);
      Object* powerup = new Powerup;
      powerup->setPosition(Position(x, 10));
      // The powerup's first frame carries it one column left, onto its partner.
      Probe* other = standIn(touches[i].other, touches[i].otherMoves ? x + 3 : x - 1, 10);
      if (touches[i].otherMoves) {
        EXPECT_EQ(world().moveObject(other, Position(x, 10)), 0);  // never blocked
      }
      powerups.push_back(powerup);
      others.push_back(other);
    }
    runFrames(1);
    for (size_t i = 0; i < touches.size(); i++) {
      EXPECT_GE(others[i]->count("__collision__"), 1) << touches[i].other;
      EXPECT_EQ(inWorld(powerups[i]), !touches[i].removed) << touches[i].other;
      EXPECT_TRUE(inWorld(others[i]));
    }
  });
}

}  // namespace

TEST(PowerupHandler, DrawsOnceEveryTenStepsPerMillisecondOfFrameTime) {
  struct Case {
    int frameTime;
    int every;  // steps between draws
  };
  const Case cases[] = {{33, 330}, {1, 10}, {0, 1}};
  for (const Case& c : cases) {
    runInMemory([&](MemoryConsole&) {
      startGame();
      loadGameSprites();
      GameManager::getInstance().setFrameTime(c.frameTime);
      // Seeded so that the first two draws both make a powerup: draw, its row, draw.
      const unsigned seed = seedWhere(
          3, [](const std::vector<long>& d) { return d[0] % 100 < 25 && d[2] % 100 < 25; });
      srandom(seed);
      PowerupHandler* handler = new PowerupHandler;
      EXPECT_EQ(handler->getType(), "PowerupHandler");
      for (int step = 1; step <= 2 * c.every; step++) {
        runFrames(1);
        ASSERT_EQ(powerupCount(), step / c.every)
            << "frame time " << c.frameTime << ", step " << step;
      }
      // The spawner itself stays invisible at the top left.
      EXPECT_EQ(handler->getSprite(), nullptr);
      EXPECT_EQ(handler->getPosition().getX(), 0);
      EXPECT_EQ(handler->getPosition().getY(), 0);
    });
  }
}

TEST(PowerupHandler, DrawDecidesWhichPowerupAndItsRow) {
  struct Case {
    int draw;  // random() % 100
    const char* made;
  };
  const Case cases[] = {{0, "PowerupWildcard"},
                        {14, "PowerupWildcard"},
                        {15, "PowerupShield"},
                        {24, "PowerupShield"},
                        {25, ""},
                        {99, ""}};
  runInMemory([&](MemoryConsole&) {
    startGame();
    loadGameSprites();
    PowerupHandler* handler = new PowerupHandler;
    for (const Case& c : cases) {
      const unsigned seed =
          seedWhere(1, [&](const std::vector<long>& d) { return d[0] % 100 == c.draw; });
      const std::vector<long> draws = drawsFor(seed, 3);
      const ObjectList before = world().getAllObjects();
      handler->createPowerup();
      std::vector<Object*> made;
      const ObjectList after = world().getAllObjects();
      for (ObjectListIterator walk = after.createIterator(); !walk.isDone(); walk.next()) {
        if (!before.contains(walk.currentObject())) {
          made.push_back(walk.currentObject());
        }
      }
      const bool makes = std::string(c.made) != "";
      ASSERT_EQ(made.size(), makes ? 1u : 0u) << "draw " << c.draw;
      if (makes) {
        // 80 columns: H is 79, so column 89 and a row from 4 to 78 drawn from the width.
        EXPECT_EQ(made[0]->getType(), c.made);
        EXPECT_EQ(made[0]->getPosition().getX(), 89);
        EXPECT_EQ(made[0]->getPosition().getY(), draws[1] % 75 + 4);
      }
      // A powerup takes one more draw, for its row; nothing else draws.
      EXPECT_EQ(random(), draws[makes ? 2 : 1]) << "draw " << c.draw;
    }
  });
}

TEST(PowerupWildcard, DriftsInAcrossTheScreenAndLeavesAtTheLeftEdge) {
  runScenario([](Terminal& terminal) {
    startGame();
    // A row the player can see, rows 4 to 22.
    const unsigned seed = seedWhere(1, [](const std::vector<long>& d) { return d[0] % 75 < 19; });
    const std::vector<long> draws = drawsFor(seed, 1);
    const int row = static_cast<int>(draws[0] % 75) + 4;
    Object* wildcard = new PowerupWildcard;
    EXPECT_EQ(wildcard->getType(), "PowerupWildcard");
    EXPECT_EQ(wildcard->getSolidness(), SOLID_NONBLOCKING);
    EXPECT_EQ(wildcard->getAltitude(), 0);
    EXPECT_EQ(wildcard->getSprite(), nullptr);
    EXPECT_EQ(wildcard->getYVelocity(), 0.0f);
    EXPECT_EQ(wildcard->getPosition().getX(), 89);
    EXPECT_EQ(wildcard->getPosition().getY(), row);

    // One column every four steps: the last column of the view, 78, after 40 steps.
    runFrames(39);
    EXPECT_EQ(wildcard->getPosition().getX(), 79);
    terminal.sync();
    EXPECT_EQ(terminal.row(row).find('*'), std::string::npos) << terminal.dump();
    runFrames(1);
    EXPECT_EQ(wildcard->getPosition().getX(), 78);
    terminal.sync();
    EXPECT_TRUE(rowShows(terminal, row, 78, "*", 2)) << terminal.dump();
    runFrames(4 * 38);
    EXPECT_EQ(wildcard->getPosition().getX(), 40);
    terminal.sync();
    EXPECT_TRUE(rowShows(terminal, row, 40, "*", 2)) << terminal.dump();

    int lastX = wildcard->getPosition().getX();
    for (int frame = 0; frame < 200 && inWorld(wildcard); frame++) {
      lastX = wildcard->getPosition().getX();
      runFrames(1);
    }
    EXPECT_FALSE(inWorld(wildcard));
    EXPECT_EQ(lastX, 0);  // gone on the move from column 0 to -1
  });
}

TEST(PowerupWildcard, TakenByTheHeroOrTheSkullOnly) {
  checkTouches<PowerupWildcard>({{"Hero", false, true},
                                 {"BossSkull", false, true},
                                 {"Hero", true, true},
                                 {"BossSkull", true, true},
                                 {"Character", false, false},
                                 {"EvilCharacter", true, false}});
}

TEST(PowerupWildcard, NarrowTerminalStillGivesARow) {
  // Fewer than six columns leave no row below the top four to draw from: the wildcard then
  // starts on row 4, and still takes its draw.
  struct Case {
    int columns;
    int rows;  // rows the draw chooses from, 0 for none
  };
  const Case cases[] = {{1, 0}, {3, 0}, {5, 0}, {6, 1}, {7, 2}};
  for (const Case& c : cases) {
    ScenarioOptions options;
    options.columns = c.columns;
    runInMemory(
        [&](MemoryConsole&) {
          startGame();
          const std::vector<long> draws = drawsFor(5, 2);
          Object* wildcard = new PowerupWildcard;
          const int width = c.columns - 1;
          EXPECT_EQ(wildcard->getPosition().getX(), width + 10) << c.columns << " columns";
          EXPECT_EQ(wildcard->getPosition().getY(), (c.rows > 0 ? draws[0] % c.rows : 0) + 4)
              << c.columns << " columns";
          EXPECT_EQ(random(), draws[1]);
          for (int frame = 0; frame < 100 && inWorld(wildcard); frame++) {
            runFrames(1);
          }
          EXPECT_FALSE(inWorld(wildcard));  // drifted in and out like anywhere else
        },
        options);
  }
}

TEST(PowerupShield, DriftsWithItsAnimatedSprite) {
  runScenario([](Terminal& terminal) {
    startGame();
    loadGameSprites();
    Object* shield = new PowerupShield;
    EXPECT_EQ(shield->getType(), "PowerupShield");
    EXPECT_EQ(shield->getSolidness(), SOLID_NONBLOCKING);
    EXPECT_EQ(shield->getAltitude(), 0);
    EXPECT_EQ(shield->getXVelocity(), -0.25f);
    EXPECT_EQ(shield->getYVelocity(), 0.0f);
    ASSERT_NE(shield->getSprite(), nullptr);
    EXPECT_EQ(shield->getSprite(), ResourceManager::getInstance().getSprite("powerup-shield"));
    EXPECT_EQ(shield->getPosition().getX(), 89);

    // In sight, centred on its cell; each picture shows for ten frames.
    shield->setPosition(Position(40, 10));
    runFrames(1);
    terminal.sync();
    int x = shield->getPosition().getX();
    EXPECT_EQ(x, 39);
    EXPECT_TRUE(rowShows(terminal, 9, x - 1, "/=\\", 6)) << terminal.dump();
    EXPECT_TRUE(rowShows(terminal, 10, x - 1, "|S|", 6)) << terminal.dump();
    EXPECT_TRUE(rowShows(terminal, 11, x - 1, "\\_/", 6)) << terminal.dump();
    runFrames(9);
    terminal.sync();
    x = shield->getPosition().getX();
    EXPECT_TRUE(rowShows(terminal, 10, x - 1, "|S|", 6)) << terminal.dump();
    runFrames(1);
    terminal.sync();
    x = shield->getPosition().getX();
    EXPECT_TRUE(rowShows(terminal, 9, x - 1, ".-.", 6)) << terminal.dump();
    EXPECT_TRUE(rowShows(terminal, 10, x - 1, "(S)", 6)) << terminal.dump();
    EXPECT_TRUE(rowShows(terminal, 11, x - 1, "'-'", 6)) << terminal.dump();

    // Across the left edge: gone in that frame.
    shield->setPosition(Position(0, 10));
    runFrames(1);
    EXPECT_FALSE(inWorld(shield));
  });
}

TEST(PowerupShield, TakenByTheHeroOrTheSkullOnly) {
  checkTouches<PowerupShield>({{"Hero", false, true},
                               {"BossSkull", false, true},
                               {"Hero", true, true},
                               {"BossSkull", true, true},
                               {"Character", false, false},
                               {"PowerupWildcard", true, false}});
}

TEST(PowerupShield, WithoutItsSpriteWarnsAndStillDrifts) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Object* shield = new PowerupShield;
    const std::string warning =
        "PowerupShield::PowerupShield(): Warning! Sprite 'powerup-shield' not found";
    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find(" Message: " + warning), std::string::npos) << log;
    EXPECT_EQ(log.find(warning + "\n"), std::string::npos) << "the warning ends its line";
    EXPECT_EQ(shield->getSprite(), nullptr);
    EXPECT_EQ(shield->getXVelocity(), -0.25f);
    EXPECT_EQ(shield->getSolidness(), SOLID_NONBLOCKING);
    shield->setPosition(Position(0, 10));
    runFrames(1);
    EXPECT_FALSE(inWorld(shield));
  });
}
