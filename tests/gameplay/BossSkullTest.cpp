#include "gameplay/BossSkull.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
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
#include "gameplay/Hero.h"
#include "gameplay/LevelHandler.h"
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

// The skull's side of a seeded run: what it fires and where it drifts, drawing from the same
// numbers as the game. A friendly letter draws its start cell (again while the cell is taken)
// and its letter; a hostile one draws a column and a row.
struct Shot {
  std::string type;
  int row;
  bool homing;
  char letter;
};

class SkullModel {
 public:
  explicit SkullModel(int row) : y(row), finder(new Probe("finder")) {
    finder->setSolidness(NOT_SOLID);
  }
  // One step; the shot fired in it, if any.
  std::vector<Shot> step(Draws& draws) {
    std::vector<Shot> shots;
    sinceAttack++;
    countdown--;
    if (countdown > 0) {
      if (draws.next() % 200 + sinceAttack > 200) {
        shots.push_back(attack(draws));
        sinceAttack = 0;
      }
      return shots;
    }
    countdown = 4;
    const int to = y + static_cast<int>(draws.next() % 3) - 1;
    if (to >= 4 && to < 23) {
      y = to;
    }
    return shots;
  }
  int row() const { return y; }

 private:
  Shot attack(Draws& draws) {
    if (draws.next() % 15 > 1) {
      draws.next();
      draws.next();
      return {"EvilCharacter", y, draws.next() % 10 > 7, 'A'};
    }
    Position start(static_cast<int>(draws.next() % 75) + 2,
                   static_cast<int>(draws.next() % 17) + 5);
    while (!world().isCollision(finder, start).isEmpty()) {
      start.setX(static_cast<int>(draws.next() % 75) + 2);
    }
    return {"Character", y, false, LETTERS[draws.next() % 26]};
  }

  int y;
  int sinceAttack = 0;
  int countdown = 4;
  Probe* finder;  // an empty cell-sized box, to ask the world which start cells are taken
};

}  // namespace

TEST(BossSkull, HoversAtFiveSixthsAcrossHalfWayDownInMagenta) {
  runScenario([](Terminal& terminal) {
    startGame(4);
    loadGameSprites();
    BossSkull* skull = new BossSkull;
    EXPECT_EQ(skull->getType(), "BossSkull");
    EXPECT_EQ(skull->getPosition().getX(), 65);  // 5 * 79 / 6
    EXPECT_EQ(skull->getPosition().getY(), 11);  // 23 / 2
    EXPECT_EQ(skull->getAltitude(), 2);
    EXPECT_EQ(skull->getSolidness(), SOLID_BLOCKING);
    EXPECT_EQ(skull->getHitPoints(), 3);
    ASSERT_NE(skull->getSprite(), nullptr);
    EXPECT_EQ(skull->getSprite()->getLabel(), "skull1");
    EXPECT_EQ(skull->getSpriteSlowdown(), 4);
    EXPECT_EQ(logCount("BossSkull::BossSkull: Made the Boss!\n"), 1);
    EXPECT_EQ(logCount("Warning"), 0);
    runFrames(1);
    expectPicture(terminal, skull, "skull1");
  });
}

TEST(BossSkull, DriftsOnlyWithinRowsFourToTheBottomExtent) {
  struct Case {
    int row;
    int dy;
    int toRow;
  };
  // The world is 23 rows high: the skull keeps to rows 4 to 22.
  const Case cases[] = {{5, -1, 4}, {4, -1, 4}, {21, 1, 22}, {22, 1, 22}, {11, 0, 11}, {11, 1, 12}};
  runInMemory([&](MemoryConsole&) {
    startGame(4);
    BossSkull* skull = new BossSkull;
    for (const Case& c : cases) {
      skull->setPosition(Position(65, c.row));
      skull->moveY(c.dy);
      EXPECT_EQ(skull->getPosition().getY(), c.toRow) << c.row << " by " << c.dy;
      EXPECT_EQ(skull->getPosition().getX(), 65);
    }
  });
}

// The whole fight as a seeded run plays it: on every fourth step a drift of -1, 0 or +1 rows,
// on the others an attack with odds that grow with the wait, and each attack a hostile A
// (sometimes homing) or a friendly letter, fired from column 60 of the skull's row.
TEST(BossSkull, SeededRunFiresTheSameLettersAtTheSameMoments) {
  runInMemory([](MemoryConsole&) {
    startGame(4);
    GameManager::getInstance().setFrameTime(33);
    heroAt(Position(2, 2));  // far off to the upper left, for homing letters to turn to
    BossSkull* skull = new BossSkull;
    Camera camera;
    SkullModel model(skull->getPosition().getY());
    int friendly = 0;
    int homing = 0;
    int straight = 0;
    std::set<int> rows;
    for (unsigned seed : {7u, 8u, 9u}) {
      Draws draws(seed, 20000);
      for (int step = 1; step <= 1200; step++) {
        const std::vector<Shot> expected = model.step(draws);
        const std::vector<Sighting> fired = letters(camera.frame());
        ASSERT_EQ(fired.size(), expected.size()) << "seed " << seed << " step " << step;
        for (size_t i = 0; i < fired.size(); i++) {
          const Sighting& letter = fired[i];
          const Shot& shot = expected[i];
          ASSERT_EQ(letter.type, shot.type) << "seed " << seed << " step " << step;
          EXPECT_EQ(letter.at.getX(), 60) << "seed " << seed << " step " << step;
          EXPECT_EQ(letter.at.getY(), shot.row) << "seed " << seed << " step " << step;
          EXPECT_EQ(letter.xVelocity, -1.0f);
          ASSERT_TRUE(inWorld(letter.object));
          if (shot.type == "Character") {
            EXPECT_EQ(static_cast<Character*>(letter.object)->getChar(), shot.letter);
            friendly++;
          } else {
            // A homing letter has turned towards the hero within the frame it was fired in.
            const bool turned = letter.object->getXVelocity() != -1.0f;
            EXPECT_EQ(turned, shot.homing) << "seed " << seed << " step " << step;
            (shot.homing ? homing : straight)++;
          }
        }
        ASSERT_EQ(skull->getPosition().getY(), model.row()) << "seed " << seed << " step " << step;
        EXPECT_EQ(skull->getPosition().getX(), 65);
        rows.insert(model.row());
      }
      EXPECT_EQ(random(), draws.next()) << "seed " << seed << ": a draw more or less";
    }
    // The run went through every kind of shot and drifted both ways.
    EXPECT_GT(friendly, 0);
    EXPECT_GT(homing, 0);
    EXPECT_GT(straight, 0);
    EXPECT_GT(rows.size(), 2u);
  });
}

// Every captured letter, wildcards too, costs a hit point and shows the next picture; the
// third bursts the skull where it stands and leaves the hero untouchable.
TEST(BossSkull, EachCapturedLetterCostsAHitPointAndChangesThePicture) {
  struct Case {
    char letter;
    int hitPoints;
    const char* sprite;  // null once the skull has burst
  };
  const Case cases[] = {{'Q', 2, "skull2"}, {'*', 1, "skull3"}, {'Z', 0, nullptr}};
  runScenario([&](Terminal& terminal) {
    startGame(4);
    loadGameSprites();
    Probe* hero = heroAt(Position(10, 10));
    BossSkull* skull = new BossSkull;
    skull->setPosition(Position(65, 12));
    for (const Case& c : cases) {
      announceLetter(c.letter);
      EXPECT_EQ(skull->getHitPoints(), c.hitPoints) << c.letter;
      if (c.sprite != nullptr) {
        ASSERT_NE(skull->getSprite(), nullptr);
        EXPECT_EQ(skull->getSprite()->getLabel(), c.sprite);
        EXPECT_EQ(skull->getSpriteSlowdown(), 4);
        EXPECT_EQ(hero->getSolidness(), SOLID_BLOCKING);
        EXPECT_EQ(countOf("BossExplosion"), 0);
        runFrames(1);
        expectPicture(terminal, skull, c.sprite);
        continue;
      }
      EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
      const std::vector<Object*> explosions = objectsOf("BossExplosion");
      ASSERT_EQ(explosions.size(), 1u);
      EXPECT_EQ(explosions[0]->getPosition().getX(), skull->getPosition().getX());
      EXPECT_EQ(explosions[0]->getPosition().getY(), skull->getPosition().getY());
      EXPECT_TRUE(inWorld(skull));  // until the end of the frame
      runFrames(1);
      EXPECT_FALSE(inWorld(skull));
      EXPECT_EQ(countOf("BossSkull"), 0);
    }
    EXPECT_EQ(logCount("Warning"), 0);
  });
}

TEST(BossExplosion, ThrowsStarsEveryTwentyStepsThenOpensTheScreenForLevelSeven) {
  runInMemory([](MemoryConsole&) {
    startGame(4);
    loadGameSprites();
    // In the game the start screen brings the level handler in; the screen's end is told to it.
    LevelHandler::getInstance();
    heroAt(Position(10, 10));
    BossSkull* skull = new BossSkull;
    const Position where = skull->getPosition();
    announceLetter('A');
    announceLetter('B');
    announceLetter('C');
    const std::vector<Object*> explosions = objectsOf("BossExplosion");
    ASSERT_EQ(explosions.size(), 1u);
    Object* explosion = explosions[0];
    EXPECT_EQ(explosion->getSolidness(), NOT_SOLID);
    EXPECT_EQ(explosion->getAltitude(), 4);
    ASSERT_NE(explosion->getSprite(), nullptr);
    EXPECT_EQ(explosion->getSprite()->getLabel(), "skullexplosion");
    EXPECT_EQ(explosion->getSpriteSlowdown(), 15);

    // Six frames of 15 steps: the count runs 89 down to 0, with bursts at 80, 60, 40 and 20 and
    // the last and biggest at 0.
    Camera camera;
    for (int step = 1; step <= 90; step++) {
      const std::vector<Sighting> made = camera.frame();
      const std::vector<Sighting> stars = only(made, "Star");
      const int burst = step == 90 ? 130 : step % 20 == 10 ? 30 : 0;
      ASSERT_EQ(static_cast<int>(stars.size()), burst) << "step " << step;
      for (const Sighting& star : stars) {
        EXPECT_EQ(star.at.getX(), where.getX());
        EXPECT_EQ(star.at.getY(), where.getY());
      }
      const std::vector<Sighting> screens = only(made, "LevelChange");
      ASSERT_EQ(screens.size(), step == 90 ? 1u : 0u) << "step " << step;
      EXPECT_EQ(inWorld(explosion), step < 90);
    }
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
    expectOneScreen("goodjob");

    // When the screen has played, the level handler is asked for level 7.
    for (int frame = 0; frame < 100 && countOf("LevelChange") > 0; frame++) {
      runFrames(1);
    }
    EXPECT_EQ(LevelHandler::getInstance()->getLevel(), 7);
    EXPECT_EQ(world().getLevel(), 7);
  });
}

// Without its pictures the skull warns for each and still fights, and its explosion counts as
// a single frame: 15 steps, every star on the last one, and the hand-over all the same.
TEST(BossSkull, WithoutPicturesItWarnsAndItsExplosionStillHandsOver) {
  runInMemory([](MemoryConsole&) {
    startGame(4);
    BossSkull* skull = new BossSkull;
    EXPECT_EQ(skull->getSprite(), nullptr);
    EXPECT_EQ(logCount("BossSkull::BossSkull(): Warning! Sprite 'skull1' not found"), 1);
    runFrames(20);
    announceLetter('A');
    announceLetter('B');
    EXPECT_EQ(skull->getHitPoints(), 1);
    EXPECT_EQ(logCount("BossSkull::BossSkull(): Warning! Sprite 'skull2' not found"), 1);
    EXPECT_EQ(logCount("BossSkull::BossSkull(): Warning! Sprite 'skull3' not found"), 1);
    EXPECT_EQ(skull->getSprite(), nullptr);
    announceLetter('C');
    EXPECT_EQ(logCount("Explosion::Explosion(): Warning! Sprite 'skullexplosion' not found"), 1);
    ASSERT_EQ(countOf("BossExplosion"), 1);

    Camera camera;
    for (int step = 1; step <= 15; step++) {
      const std::vector<Sighting> made = camera.frame();
      ASSERT_EQ(only(made, "Star").size(), step == 15 ? 130u : 0u) << "step " << step;
      ASSERT_EQ(only(made, "LevelChange").size(), step == 15 ? 1u : 0u) << "step " << step;
    }
    EXPECT_EQ(countOf("BossExplosion"), 0);
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
  });
}

// Whatever touches the skull is destroyed, whoever moved; only the hero's loss ends the game,
// once however often it touches, and never with a burst of stars. A friendly letter that flies
// into the skull is lost, not captured.
TEST(BossSkull, WhateverTouchesItIsDestroyed) {
  struct Case {
    const char* type;
    bool skullMoves;
    int touches;
    bool gameOver;
  };
  const Case cases[] = {{"Hero", false, 2, true},
                        {"Hero", true, 1, true},
                        {"Character", false, 1, false},
                        {"EvilCharacter", false, 1, false},
                        {"PowerupShield", true, 1, false}};
  for (const Case& c : cases) {
    runInMemory([&](MemoryConsole&) {
      startGame(4);
      loadGameSprites();
      BossSkull* skull = new BossSkull;  // at (65, 11), covering columns 61 to 69, rows 8 to 14
      Object* other = toucherOf(c.type);
      other->setPosition(c.skullMoves ? Position(65, 15) : Position(59, 11));
      for (int touch = 0; touch < c.touches; touch++) {
        if (c.skullMoves) {
          skull->moveY(1);
        } else {
          world().moveObject(other, Position(61, 11));
        }
      }
      runFrames(1);
      EXPECT_FALSE(inWorld(other)) << c.type;
      EXPECT_TRUE(inWorld(skull)) << c.type;
      EXPECT_EQ(skull->getHitPoints(), 3) << c.type;
      EXPECT_EQ(countOf("Star"), 0) << c.type;
      EXPECT_EQ(countOf("LevelChange"), c.gameOver ? 1 : 0) << c.type;
      EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), c.gameOver ? 1 : 0);
      if (c.gameOver) {
        expectOneScreen("gameover");
      }
    });
  }
}

TEST(BossSkull, HeroWalkingIntoItIsGoneAndTheGameIsOver) {
  runInMemory([](MemoryConsole& console) {
    startGame(4);
    loadGameSprites();
    new BossSkull;
    Hero* hero = new Hero;
    hero->setPosition(Position(60, 11));  // just left of the skull's picture
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(countOf("Hero"), 0);
    EXPECT_EQ(countOf("Star"), 0);
    expectOneScreen("gameover");
  });
}

// Walking into two letters on one cell captures both in the same move. At the skull's last hit
// point that once burst it twice, with two explosions and two screens after them.
TEST(BossSkull, TwoLettersCapturedInTheFatalMoveBurstItOnce) {
  runInMemory([](MemoryConsole& console) {
    startGame(4);
    loadGameSprites();
    BossSkull* skull = new BossSkull;
    announceLetter('A');
    announceLetter('B');
    Hero* hero = new Hero;
    hero->setPosition(Position(30, 10));
    for (char letter : {'C', 'D'}) {
      Character* pair = new Character(letter);
      pair->setPosition(Position(31, 10));
    }
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(countOf("Character"), 0);  // both were captured
    EXPECT_FALSE(inWorld(skull));
    EXPECT_EQ(countOf("BossExplosion"), 1);
    EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
    runFrames(90);
    EXPECT_EQ(countOf("BossExplosion"), 0);
    EXPECT_EQ(logCount("LevelChange::LevelChange(): New levelchange!\n"), 1);
  });
}
