#include "gameplay/Boss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/EventOut.h"
#include "engine/ObjectList.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/BossPictures.h"
#include "tests/support/Draws.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

namespace {

// A boss that does nothing of its own but note when the shared part calls on it.
class NotingBoss : public Boss {
 public:
  explicit NotingBoss(std::vector<std::string>& notes)
      : Boss("NotingBoss", "NotingBoss::NotingBoss: Made the Boss!\n",
             BossPictures("NotingBoss", "skull1", "skull2", "skull3"), Position(40, 12)),
        calls(notes) {}

 private:
  void step() override { calls.push_back("step"); }
  // With the picture still on show: the loss is told before the picture changes.
  void lostHitPoint() override {
    calls.push_back("lost " + std::to_string(getHitPoints()) + " " + getSprite()->getLabel());
  }
  void explode() override { calls.push_back("explode"); }
  void outlast(Object* object) override {
    const bool untouchable = object->getSolidness() == NOT_SOLID;
    calls.push_back("outlast " + object->getType() + (untouchable ? " untouchable" : ""));
  }

  std::vector<std::string>& calls;
};

}  // namespace

// The named odds take exactly one draw each and answer as the bosses' rules were first written:
// a hostile shot when random() % 15 > 1, homing when random() % 10 > 7 (or > 6), a laser row
// when random() % 2 == 1, and an attack when random() % draw plus the wait exceeds the bar. The
// skull never attacks on the step after an attack and surely does after 200 steps; the final
// boss attacks 10 times in 100 on the first step of its last phase.
TEST(Boss, OddsTakeOneDrawAndAnswerAsTheRulesSay) {
  struct Fixed {
    Boss::Odds odds;
    std::function<bool(long)> rule;
  };
  const Fixed fixed[] = {{{13, 15}, [](long r) { return r % 15 > 1; }},
                         {{2, 10}, [](long r) { return r % 10 > 7; }},
                         {{3, 10}, [](long r) { return r % 10 > 6; }},
                         {{1, 2}, [](long r) { return r % 2 == 1; }}};
  struct Waiting {
    Boss::WaitingOdds odds;
    int waited;
    int firesMin;  // of 1000 seeded tries
    int firesMax;
  };
  const Waiting waiting[] = {{{200, 200}, 1, 0, 0},       {{200, 200}, 201, 1000, 1000},
                             {{100, 100}, 1, 0, 0},       {{100, 90}, 1, 50, 150},
                             {{100, 92}, 93, 1000, 1000}, {{100, 92}, 50, 450, 700}};
  const int tries = 1000;
  runIsolated([&] {
    for (const Fixed& c : fixed) {
      SCOPED_TRACE(std::to_string(c.odds.times) + " in " + std::to_string(c.odds.outOf));
      Draws draws(11, tries + 1);
      int yes = 0;
      for (int i = 0; i < tries; i++) {
        const bool expected = c.rule(draws.next());
        ASSERT_EQ(c.odds.happen(), expected) << "try " << i;
        yes += expected ? 1 : 0;
      }
      EXPECT_EQ(random(), draws.next()) << "a draw more or less";
      EXPECT_GT(yes, 0);
      EXPECT_LT(yes, tries);
    }
    for (const Waiting& c : waiting) {
      SCOPED_TRACE("bar " + std::to_string(c.odds.bar) + " after " + std::to_string(c.waited));
      Draws draws(12, tries + 1);
      int fired = 0;
      for (int i = 0; i < tries; i++) {
        const bool expected = draws.next() % c.odds.draw + c.waited > c.odds.bar;
        ASSERT_EQ(c.odds.due(c.waited), expected) << "try " << i;
        fired += expected ? 1 : 0;
      }
      EXPECT_EQ(random(), draws.next()) << "a draw more or less";
      EXPECT_GE(fired, c.firesMin);
      EXPECT_LE(fired, c.firesMax);
    }
  });
}

// The shared part sets the boss up, hands it its steps, and takes its hit points one captured
// letter at a time: the boss hears of each loss first, then shows its next picture; at the last
// it explodes, is deleted at the end of the frame, and outlasts every object of the world with
// the hero untouchable already. Letters after that change nothing.
TEST(Boss, SharedPartDispatchesAndTakesHitPointsToTheBurst) {
  runInMemory([](MemoryConsole&) {
    startGame(4);
    loadGameSprites();
    Probe* hero = heroAt(Position(10, 10));
    std::vector<std::string> calls;
    NotingBoss* boss = new NotingBoss(calls);
    EXPECT_EQ(logCount("NotingBoss::NotingBoss: Made the Boss!\n"), 1);
    EXPECT_EQ(boss->getType(), "NotingBoss");
    EXPECT_EQ(boss->getPosition().getX(), 40);
    EXPECT_EQ(boss->getPosition().getY(), 12);
    EXPECT_EQ(boss->getAltitude(), 2);
    EXPECT_EQ(boss->getHitPoints(), 3);
    ASSERT_NE(boss->getSprite(), nullptr);
    EXPECT_EQ(boss->getSprite()->getLabel(), "skull1");

    EventOut out;
    EXPECT_EQ(boss->eventHandler(&out), 0);
    runFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "step"}));

    calls.clear();
    announceLetter('A');
    announceLetter('*');
    EXPECT_EQ(calls, (std::vector<std::string>{"lost 2 skull1", "lost 1 skull2"}));
    EXPECT_EQ(boss->getSprite()->getLabel(), "skull3");
    EXPECT_EQ(boss->getSpriteSlowdown(), 4);
    EXPECT_EQ(hero->getSolidness(), SOLID_BLOCKING);

    calls.clear();
    announceLetter('B');
    announceLetter('C');  // in the same move as the fatal one
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "lost 0 skull3");
    EXPECT_EQ(calls[1], "explode");
    const int objects = WorldManager::getInstance().getAllObjects().getCount();
    EXPECT_EQ(static_cast<int>(calls.size()), 2 + objects);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "outlast Hero untouchable"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "outlast NotingBoss"), 1);
    EXPECT_EQ(boss->getHitPoints(), 0);
    EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
    EXPECT_TRUE(inWorld(boss));
    runFrames(1);
    EXPECT_FALSE(inWorld(boss));
    EXPECT_EQ(logCount("Warning"), 0);
  });
}
