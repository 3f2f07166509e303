#include "gameplay/BossFinal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/EventStep.h"
#include "engine/Frame.h"
#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/FinalBossExplosion.h"
#include "gameplay/Hero.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/Star.h"
#include "tests/support/BossFights.h"
#include "tests/support/Camera.h"
#include "tests/support/Draws.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/SpritePicture.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

namespace {

const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

WorldManager& world() {
  return WorldManager::getInstance();
}

// Takes every object out of the world without a step, so that the next trial starts afresh.
void clearWorld() {
  const ObjectList all = world().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    world().markForDelete(walk.currentObject());
  }
  world().update();
}

// The boss's side of a seeded run: what it fires in each step, drawing from the same numbers as
// the game. A hostile letter draws a column and a row for its start cell first; a friendly one
// draws its start cell (again while the cell is taken) and its letter.
struct Shot {
  std::string type;
  int row;
  bool homing;
  char letter;
};

class FinalModel {
 public:
  explicit FinalModel(Position boss) : y(boss.getY()), finder(new Probe("finder")) {
    finder->setSolidness(NOT_SOLID);
  }
  std::vector<Shot> step(Draws& draws) {
    std::vector<Shot> shots;
    sinceCapture++;
    sinceAttack++;
    const long waited = sinceAttack;
    if (hitPoints == 3 && draws.next() % 100 + waited > 100) {
      shots.push_back(aimed(draws, 7));
      sinceAttack = 0;
    } else if (hitPoints == 2 && draws.next() % 100 + waited > 92) {
      shots.push_back(aimed(draws, 6));
      sinceAttack = 0;
    } else if (hitPoints == 1) {
      for (int offset : {-3, 3}) {
        if (draws.next() % 2 == 1) {
          shots.push_back(straight(draws, y + offset));
        }
      }
      if (draws.next() % 100 + waited > 90) {
        draws.next();
        draws.next();
        shots.push_back({"EvilCharacter", y + static_cast<int>(draws.next() % 5) - 2, false, 'A'});
        sinceAttack = 0;
      }
    }
    if (sinceCapture > 298 && sinceCapture % 100 == 0) {
      Position start(static_cast<int>(draws.next() % 75) + 2,
                     static_cast<int>(draws.next() % 17) + 5);
      while (!world().isCollision(finder, start).isEmpty()) {
        start.setX(static_cast<int>(draws.next() % 75) + 2);
      }
      shots.push_back({"Character", y, false, LETTERS[draws.next() % 26]});
    }
    return shots;
  }
  void announceLetter() {
    hitPoints--;
    sinceCapture = 0;
    sinceAttack = 0;
  }

 private:
  // attack1 and attack2: homing above the given draw, then a row from 4 to 21.
  Shot aimed(Draws& draws, long homingAbove) {
    draws.next();
    draws.next();
    const bool homing = draws.next() % 10 > homingAbove;
    return {"EvilCharacter", static_cast<int>(draws.next() % 18) + 4, homing, 'A'};
  }
  Shot straight(Draws& draws, int row) {
    draws.next();
    draws.next();
    return {"EvilCharacter", row, false, 'A'};
  }

  int y;
  int hitPoints = 3;
  int sinceAttack = 0;
  int sinceCapture = 0;
  Probe* finder;  // an empty cell-sized box, to ask the world which start cells are taken
};

}  // namespace

TEST(BossFinal, StandsAtNineTenthsAcrossTwoBelowHalfWayInRed) {
  runScenario([](Terminal& terminal) {
    startGame(5);
    loadGameSprites();
    BossFinal* boss = new BossFinal;
    EXPECT_EQ(boss->getType(), "BossFinal");
    EXPECT_EQ(boss->getPosition().getX(), 71);  // 9 * 79 / 10
    EXPECT_EQ(boss->getPosition().getY(), 13);  // 23 / 2 + 2
    EXPECT_EQ(boss->getAltitude(), 2);
    EXPECT_EQ(boss->getSolidness(), SOLID_BLOCKING);
    EXPECT_EQ(boss->getHitPoints(), 3);
    ASSERT_NE(boss->getSprite(), nullptr);
    EXPECT_EQ(boss->getSprite()->getLabel(), "finalboss1");
    EXPECT_EQ(boss->getSpriteSlowdown(), 4);
    EXPECT_EQ(logCount("BossFinal::BossFinal: Made the Boss!\n"), 1);
    runFrames(30);
    EXPECT_EQ(boss->getPosition().getX(), 71);  // it never moves
    EXPECT_EQ(boss->getPosition().getY(), 13);
    expectPicture(terminal, boss, "finalboss1");
    EXPECT_EQ(logCount("Warning"), 0);
  });
}

// A seeded fight through all three phases: attack1 at full strength, attack2 after the first
// capture, attack3 and the laser after the second, and friendly letters once 300 steps pass
// without a capture. Every letter leaves from column 66, five left of the boss.
TEST(BossFinal, SeededRunFiresTheSameLettersAtTheSameMomentsInEachPhase) {
  runInMemory([](MemoryConsole&) {
    startGame(5);
    GameManager::getInstance().setFrameTime(33);
    heroAt(Position(2, 2));  // far off to the upper left, for homing letters to turn to
    BossFinal* boss = new BossFinal;
    Camera camera;
    FinalModel model(boss->getPosition());
    Draws draws(21, 20000);
    int homing = 0;
    int friendly = 0;
    int lowest[4] = {99, 99, 99, 99};  // by hit points, the rows hostile letters came out of
    int highest[4] = {0, 0, 0, 0};
    for (int step = 1; step <= 750; step++) {
      if (step == 151 || step == 301) {
        announceLetter('X');
        model.announceLetter();
      }
      const std::vector<Shot> expected = model.step(draws);
      const std::vector<Sighting> fired = letters(camera.frame());
      ASSERT_EQ(fired.size(), expected.size()) << "step " << step;
      for (size_t i = 0; i < fired.size(); i++) {
        const Sighting& letter = fired[i];
        const Shot& shot = expected[i];
        ASSERT_EQ(letter.type, shot.type) << "step " << step;
        EXPECT_EQ(letter.at.getX(), 66) << "step " << step;
        EXPECT_EQ(letter.at.getY(), shot.row) << "step " << step;
        EXPECT_EQ(letter.xVelocity, -1.0f);
        ASSERT_TRUE(inWorld(letter.object));
        if (shot.type == "Character") {
          EXPECT_EQ(static_cast<Character*>(letter.object)->getChar(), shot.letter);
          friendly++;
          continue;
        }
        // A homing letter has turned towards the hero within the frame it was fired in.
        const bool turned = letter.object->getXVelocity() != -1.0f;
        EXPECT_EQ(turned, shot.homing) << "step " << step;
        homing += turned ? 1 : 0;
        const int phase = boss->getHitPoints();
        lowest[phase] = std::min(lowest[phase], letter.at.getY());
        highest[phase] = std::max(highest[phase], letter.at.getY());
      }
    }
    EXPECT_EQ(random(), draws.next()) << "a draw more or less";
    EXPECT_GT(homing, 0);
    EXPECT_EQ(friendly, 2);  // 300 and 400 steps after the second capture
    // attack1 and attack2 anywhere from row 4 to 21; attack3 and the laser within three rows of
    // the boss, the laser on both of its rows.
    for (int phase : {3, 2}) {
      EXPECT_GE(lowest[phase], 4) << phase;
      EXPECT_LE(highest[phase], 21) << phase;
      EXPECT_LT(lowest[phase], 10) << phase;
      EXPECT_GT(highest[phase], 16) << phase;
    }
    EXPECT_EQ(lowest[1], 10);
    EXPECT_EQ(highest[1], 16);
  });
}

// The first step after a capture, over many seeds: at full strength no attack can come yet, with
// two hit points one can (8 in 100), with one too (10 in 100) and the laser fires its coins first.
// A capture starts the wait for the next attack afresh, however long the boss had waited.
TEST(BossFinal, FirstStepOfEachPhaseFollowsItsOdds) {
  struct Case {
    int hitPoints;
    bool attacks;  // whether some seed fires on the first step
  };
  const Case cases[] = {{3, false}, {2, true}, {1, true}};
  runInMemory([&](MemoryConsole&) {
    startGame(5);
    for (const Case& c : cases) {
      int fired = 0;
      for (unsigned seed = 1; seed <= 200; seed++) {
        clearWorld();
        BossFinal* boss = new BossFinal;
        FinalModel model(boss->getPosition());
        if (c.hitPoints < 3) {
          runFrames(40);  // a wait that the capture must wipe out
        }
        for (int lost = c.hitPoints; lost < 3; lost++) {
          announceLetter('X');
          model.announceLetter();
        }
        Camera camera;
        Draws draws(seed, 50);
        const std::vector<Shot> expected = model.step(draws);
        const std::vector<Sighting> made = letters(camera.frame());
        ASSERT_EQ(made.size(), expected.size()) << c.hitPoints << " seed " << seed;
        for (size_t i = 0; i < made.size(); i++) {
          EXPECT_EQ(made[i].at.getY(), expected[i].row) << c.hitPoints << " seed " << seed;
        }
        EXPECT_EQ(random(), draws.next()) << c.hitPoints << " seed " << seed;
        fired += static_cast<int>(made.size());
      }
      EXPECT_EQ(fired > 0, c.attacks) << c.hitPoints;
    }
  });
}

TEST(BossFinal, FriendlyLetterEveryHundredStepsFromThreeHundredWithoutACapture) {
  struct Case {
    int captureAfter;  // 0 for none
    int steps;
    std::vector<int> friendlyAt;
  };
  const Case cases[] = {{0, 500, {300, 400, 500}}, {350, 700, {300, 650}}};
  for (const Case& c : cases) {
    runInMemory([&](MemoryConsole&) {
      startGame(5);
      BossFinal* boss = new BossFinal;
      Camera camera;
      std::vector<int> seenAt;
      for (int step = 1; step <= c.steps; step++) {
        if (step == c.captureAfter + 1) {
          announceLetter('X');
        }
        for (const Sighting& letter : only(camera.frame(), "Character")) {
          seenAt.push_back(step);
          EXPECT_EQ(letter.at.getX(), boss->getPosition().getX() - 5);
          EXPECT_EQ(letter.at.getY(), boss->getPosition().getY());
          EXPECT_EQ(letter.xVelocity, -1.0f);
          EXPECT_EQ(letter.object->getSolidness(), SOLID_NONBLOCKING);
        }
      }
      EXPECT_EQ(seenAt, c.friendlyAt) << "capture after " << c.captureAfter;
    });
  }
}

// In the last phase two rows of red letters A stream out three rows above and three below the
// boss, with attack3's letters between them, and nothing outside those rows.
TEST(BossFinal, LaserRowsStreamLeftOfTheWeakenedBoss) {
  runScenario([](Terminal& terminal) {
    startGame(5);
    loadGameSprites();
    BossFinal* boss = new BossFinal;
    announceLetter('X');
    announceLetter('Y');
    runFrames(16);
    expectPicture(terminal, boss, "finalboss3");
    int laserLetters[2] = {0, 0};
    for (int y = 0; y < 23; y++) {
      for (int x = 0; x < 66; x++) {
        const Terminal::Cell cell = terminal.cell(x, y);
        if (cell.ch == ' ') {
          continue;
        }
        EXPECT_EQ(cell.ch, 'A') << "(" << x << "," << y << ")\n" << terminal.dump();
        EXPECT_EQ(cell.color, 1);
        EXPECT_GE(y, 10) << terminal.dump();
        EXPECT_LE(y, 16) << terminal.dump();
        if (y == 10 || y == 16) {
          laserLetters[y == 16]++;
        }
      }
    }
    EXPECT_GE(laserLetters[0], 3) << terminal.dump();
    EXPECT_GE(laserLetters[1], 3) << terminal.dump();
  });
}

// Every captured letter, wildcards too, costs a hit point and shows the next picture; the third
// leaves an explosion where the boss stood, an untouchable hero and a star field that no longer
// wraps (a star made afterwards still does).
TEST(BossFinal, EachCapturedLetterCostsAHitPointAndTheLastStopsTheStarField) {
  struct Case {
    char letter;
    int hitPoints;
    const char* sprite;  // null once the boss has burst
  };
  const Case cases[] = {{'A', 2, "finalboss2"}, {'*', 1, "finalboss3"}, {'K', 0, nullptr}};
  runInMemory([&](MemoryConsole&) {
    startGame(5);
    loadGameSprites();
    Probe* hero = heroAt(Position(10, 10));
    Star* field = new Star;
    BossFinal* boss = new BossFinal;
    for (const Case& c : cases) {
      announceLetter(c.letter);
      EXPECT_EQ(boss->getHitPoints(), c.hitPoints) << c.letter;
      if (c.sprite != nullptr) {
        ASSERT_NE(boss->getSprite(), nullptr);
        EXPECT_EQ(boss->getSprite()->getLabel(), c.sprite);
        EXPECT_EQ(boss->getSpriteSlowdown(), 4);
        EXPECT_EQ(hero->getSolidness(), SOLID_BLOCKING);
        EXPECT_EQ(countOf("BossExplosion"), 0);
        continue;
      }
      EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
      const std::vector<Object*> explosions = objectsOf("BossExplosion");
      ASSERT_EQ(explosions.size(), 1u);
      Object* explosion = explosions[0];
      EXPECT_NE(dynamic_cast<FinalBossExplosion*>(explosion), nullptr);
      EXPECT_EQ(explosion->getPosition().getX(), 71);
      EXPECT_EQ(explosion->getPosition().getY(), 13);
      EXPECT_EQ(explosion->getSolidness(), NOT_SOLID);
      EXPECT_EQ(explosion->getAltitude(), 4);
      ASSERT_NE(explosion->getSprite(), nullptr);
      EXPECT_EQ(explosion->getSprite()->getLabel(), "finalexplosion");
      EXPECT_EQ(explosion->getSpriteSlowdown(), 2);
    }
    Star* later = new Star;
    field->setPosition(Position(0, 5));
    later->setPosition(Position(0, 6));
    runFrames(1);
    EXPECT_FALSE(inWorld(boss));
    EXPECT_FALSE(inWorld(field));
    EXPECT_TRUE(inWorld(later));
    EXPECT_EQ(logCount("Warning"), 0);
  });
}

// Ten frames of 15 steps: the count runs 149 down to 0 and every tenth step showers 30 stars,
// each on a row of its own drawn before the star's speed, down the explosion's column; at 0
// come 100 more at its centre and the "youwin" screen.
TEST(FinalBossExplosion, ShowersItsColumnWithStarsThenWinsTheGame) {
  runInMemory([](MemoryConsole&) {
    startGame(5);
    loadGameSprites();
    // In the game the start screen brings the level handler in; the screen's end is told to it.
    LevelHandler::getInstance();
    new BossFinal;
    announceLetter('A');
    announceLetter('B');
    announceLetter('C');
    ASSERT_EQ(countOf("BossExplosion"), 1);
    Camera camera;
    Draws draws(33, 10000);
    // A star of debris draws its speed across, then down; never both still.
    auto debris = [&draws](Position at) {
      const int across = static_cast<int>(draws.next() % 7) - 3;
      const int down = static_cast<int>(draws.next() % 7) - 3;
      const float x = across == 0 && down == 0 ? 5.0f : static_cast<float>(across);
      return Sighting{nullptr, "Star", at, x, static_cast<float>(down)};
    };
    for (int step = 1; step <= 150; step++) {
      const int countdown = 150 - step;
      std::vector<Sighting> expected;
      if (countdown % 10 == 0) {
        for (int i = 0; i < 30; i++) {
          const int row = static_cast<int>(draws.next() % 18) + 4;
          expected.push_back(debris(Position(71, row)));
        }
      }
      if (countdown == 0) {
        for (int i = 0; i < 100; i++) {
          expected.push_back(debris(Position(71, 13)));
        }
      }
      const std::vector<Sighting> made = camera.frame();
      const std::vector<Sighting> stars = only(made, "Star");
      ASSERT_EQ(stars.size(), expected.size()) << "step " << step;
      for (size_t i = 0; i < stars.size(); i++) {
        EXPECT_EQ(stars[i].at.getX(), expected[i].at.getX()) << "step " << step << " star " << i;
        EXPECT_EQ(stars[i].at.getY(), expected[i].at.getY()) << "step " << step << " star " << i;
        EXPECT_EQ(stars[i].xVelocity, expected[i].xVelocity) << "step " << step << " star " << i;
        EXPECT_EQ(stars[i].yVelocity, expected[i].yVelocity) << "step " << step << " star " << i;
      }
      EXPECT_EQ(only(made, "LevelChange").size(), step == 150 ? 1u : 0u) << "step " << step;
    }
    EXPECT_EQ(random(), draws.next()) << "a draw more or less";
    EXPECT_EQ(countOf("BossExplosion"), 0);
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
    expectOneScreen("youwin");
    for (int frame = 0; frame < 100 && countOf("LevelChange") > 0; frame++) {
      runFrames(1);
    }
    EXPECT_EQ(LevelHandler::getInstance()->getLevel(), 1);
    EXPECT_EQ(logCount("LevelHandler::restartGame"), 0);  // won, not lost
  });
}

// Without its pictures the boss warns for each and still fights, and its explosion counts as a
// single frame: 15 steps, showers at 10 and 0 steps left, and the won game all the same.
TEST(BossFinal, WithoutPicturesItWarnsAndItsExplosionStillWinsTheGame) {
  runInMemory([](MemoryConsole&) {
    startGame(5);
    BossFinal* boss = new BossFinal;
    EXPECT_EQ(boss->getSprite(), nullptr);
    EXPECT_EQ(logCount("BossFinal::BossFinal(): Warning! Sprite 'finalboss1' not found"), 1);
    runFrames(20);
    announceLetter('A');
    announceLetter('B');
    EXPECT_EQ(logCount("BossFinal::BossFinal(): Warning! Sprite 'finalboss2' not found"), 1);
    EXPECT_EQ(logCount("BossFinal::BossFinal(): Warning! Sprite 'finalboss3' not found"), 1);
    announceLetter('C');
    EXPECT_EQ(logCount("FinalBossExplosion::FinalBossExplosion(): Warning! Sprite 'finalexplosion' "
                       "not found"),
              1);
    ASSERT_EQ(countOf("BossExplosion"), 1);
    Camera camera;
    for (int step = 1; step <= 15; step++) {
      const std::vector<Sighting> made = camera.frame();
      const size_t stars = step == 5 ? 30 : step == 15 ? 130 : 0;
      ASSERT_EQ(only(made, "Star").size(), stars) << "step " << step;
      ASSERT_EQ(only(made, "LevelChange").size(), step == 15 ? 1u : 0u) << "step " << step;
    }
    EXPECT_EQ(countOf("BossExplosion"), 0);
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
  });
}

// The boss never moves, so whatever touches it moved into it, and is destroyed; only the hero's
// loss ends the game, once however often it touches, and never with a burst of stars.
TEST(BossFinal, WhateverTouchesItIsDestroyed) {
  struct Case {
    const char* type;
    int touches;
    bool gameOver;
  };
  const Case cases[] = {{"Hero", 2, true},
                        {"Character", 1, false},
                        {"EvilCharacter", 1, false},
                        {"PowerupWildcard", 1, false}};
  for (const Case& c : cases) {
    runInMemory([&](MemoryConsole&) {
      startGame(5);
      loadGameSprites();
      BossFinal* boss = new BossFinal;  // at (71, 13), covering columns 67 to 75, rows 10 to 16
      Object* other = toucherOf(c.type);
      other->setPosition(Position(66, 12));
      for (int touch = 0; touch < c.touches; touch++) {
        world().moveObject(other, Position(67, 12));
      }
      runFrames(1);
      EXPECT_FALSE(inWorld(other)) << c.type;
      EXPECT_TRUE(inWorld(boss)) << c.type;
      EXPECT_EQ(boss->getHitPoints(), 3) << c.type;
      EXPECT_EQ(countOf("Star"), 0) << c.type;
      EXPECT_EQ(countOf("LevelChange"), c.gameOver ? 1 : 0) << c.type;
      EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), c.gameOver ? 1 : 0);
      if (c.gameOver) {
        expectOneScreen("gameover");
      }
    });
  }
}

TEST(BossFinal, HeroWalkingIntoItIsGoneAndTheGameIsOver) {
  runInMemory([](MemoryConsole& console) {
    startGame(5);
    loadGameSprites();
    new BossFinal;
    Hero* hero = new Hero;
    hero->setPosition(Position(66, 15));  // just left of the boss's picture
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("Star"), 0);
    expectOneScreen("gameover");
  });
}

// Walking into two letters on one cell captures both in the same move. At the boss's last hit
// point that once burst it twice, with two explosions and two winning screens after them.
TEST(BossFinal, TwoLettersCapturedInTheFatalMoveBurstItOnce) {
  runInMemory([](MemoryConsole& console) {
    startGame(5);
    loadGameSprites();
    BossFinal* boss = new BossFinal;
    announceLetter('A');
    announceLetter('B');
    Hero* hero = new Hero;
    hero->setPosition(Position(30, 6));
    for (char letter : {'C', 'D'}) {
      Character* pair = new Character(letter);
      pair->setPosition(Position(31, 6));
    }
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(countOf("Character"), 0);  // both were captured
    EXPECT_FALSE(inWorld(boss));
    EXPECT_EQ(countOf("BossExplosion"), 1);
    EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
    runFrames(150);
    EXPECT_EQ(countOf("BossExplosion"), 0);
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
  });
}
