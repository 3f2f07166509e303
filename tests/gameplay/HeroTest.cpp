#include "gameplay/Hero.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/EvilCharacter.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

// Listens for captured letters the way the word display does.
struct LetterListener {
  Probe* probe = new Probe("listener");
  std::string letters;
  LetterListener() {
    probe->setSolidness(NOT_SOLID);
    probe->registerInterest(CAPTURED_LETTER_EVENT);
    probe->react = [this](Event* event) {
      letters += static_cast<EventCapturedLetter*>(event)->getCapturedLetter();
    };
  }
};

// A thing of the given type on the cell right of the hero that, like a powerup, is used up
// when touched.
Probe* besideHero(Hero* hero, const std::string& type) {
  Probe* thing = new Probe(type);
  thing->setBox(Box(Position(0, 0), 1, 1));
  thing->react = [thing](Event* event) {
    if (event->getType() == "__collision__") {
      WorldManager::getInstance().markForDelete(thing);
    }
  };
  thing->setPosition(Position(hero->getPosition().getX() + 1, hero->getPosition().getY()));
  return thing;
}

// The hero steps right onto a shield.
void pickUpShield(Hero* hero, MemoryConsole& console) {
  besideHero(hero, "PowerupShield");
  console.typeKey(KEY_CODE_RIGHT);
  runFrames(1);
}

// The hero steps right into a hostile letter, which is spent on it.
void hitOnce(Hero* hero, MemoryConsole& console) {
  EvilCharacter* enemy = new EvilCharacter(7, false);
  enemy->setPosition(Position(hero->getPosition().getX() + 1, hero->getPosition().getY()));
  console.typeKey(KEY_CODE_RIGHT);
  runFrames(1);
  EXPECT_FALSE(inWorld(enemy));
}

}  // namespace

TEST(Hero, StartsAtColumnSevenHalfWayDown) {
  runScenario([](Terminal& terminal) {
    startGame(3);
    loadGameSprites();
    Hero* hero = new Hero;
    EXPECT_EQ(hero->getType(), "Hero");
    EXPECT_EQ(hero->getPosition().getX(), 7);
    EXPECT_EQ(hero->getPosition().getY(), 11);
    ASSERT_NE(hero->getSprite(), nullptr);
    EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag");
    EXPECT_EQ(logCount("Hero::Hero(): Made the hero!\n"), 1);
    runFrames(1);
    terminal.sync();
    EXPECT_EQ(terminal.cell(7, 11).ch, '#');
    EXPECT_EQ(terminal.cell(7, 11).color, hero->getSprite()->getColor());
  });
}

TEST(Hero, WithoutItsSpriteItWarnsAndPlaysOn) {
  runInMemory([](MemoryConsole&) {
    startGame(3);
    Hero* hero = new Hero;
    EXPECT_EQ(hero->getSprite(), nullptr);
    EXPECT_EQ(logCount("Hero::Hero(): Warning! Sprite 'hashtag' not found"), 1);
    runFrames(2);
  });
}

TEST(Hero, ArrowKeysMoveWithinTheBounds) {
  struct Case {
    int x;
    int y;
    int key;
    int toX;
    int toY;
  };
  // The world is 79 by 23: the hero keeps to columns 1 to 78 and rows 4 to 22.
  const Case cases[] = {
      {10, 10, KEY_CODE_RIGHT, 11, 10}, {10, 10, KEY_CODE_LEFT, 9, 10},
      {10, 10, KEY_CODE_UP, 10, 9},     {10, 10, KEY_CODE_DOWN, 10, 11},
      {1, 10, KEY_CODE_LEFT, 1, 10},    {78, 10, KEY_CODE_RIGHT, 78, 10},
      {10, 4, KEY_CODE_UP, 10, 4},      {10, 22, KEY_CODE_DOWN, 10, 22},
      {2, 5, KEY_CODE_LEFT, 1, 5},      {77, 21, KEY_CODE_RIGHT, 78, 21},
      {10, 5, KEY_CODE_UP, 10, 4},      {10, 21, KEY_CODE_DOWN, 10, 22},
  };
  runInMemory([&](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    Hero* hero = new Hero;
    for (const Case& c : cases) {
      hero->setPosition(Position(c.x, c.y));
      console.typeKey(c.key);
      runFrames(1);
      EXPECT_EQ(hero->getPosition().getX(), c.toX) << c.x << "," << c.y << " key " << c.key;
      EXPECT_EQ(hero->getPosition().getY(), c.toY) << c.x << "," << c.y << " key " << c.key;
    }
  });
}

TEST(Hero, CapturesByWalkingIntoALetterOrBeingFlownInto) {
  runInMemory([](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    LetterListener listener;
    Hero* hero = new Hero;
    // A letter made for its character blocks: the hero captures it without entering its cell.
    Character* blocking = new Character('W');
    blocking->setPosition(Position(8, 11));
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(listener.letters, "W");
    EXPECT_EQ(hero->getPosition().getX(), 7);
    EXPECT_FALSE(inWorld(blocking));

    // A letter flying into the hero is captured the same way.
    Character* flying = new Character('E');
    flying->setSolidness(SOLID_NONBLOCKING);
    flying->setPosition(Position(11, 11));
    flying->setXVelocity(-1);
    runFrames(4);
    EXPECT_EQ(listener.letters, "WE");
    EXPECT_FALSE(inWorld(flying));
  });
}

TEST(Hero, ShieldTakesTwoHitsThenTheHeroDies) {
  runInMemory([](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    Hero* hero = new Hero;
    pickUpShield(hero, console);
    EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag-shield");
    EXPECT_EQ(hero->getSpriteSlowdown(), 4);

    hitOnce(hero, console);  // 2 -> 1: nothing to see yet
    EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag-shield");
    EXPECT_EQ(logCount("Hero::Hit()"), 0);
    hitOnce(hero, console);  // 1 -> 0: the plain hero again
    EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag");
    EXPECT_EQ(hero->getSpriteSlowdown(), 0);
    EXPECT_EQ(logCount("Hero::Hit(): Setting sprite back to Hashtag\n"), 1);
    EXPECT_EQ(logCount("Hero::Hit(): Shield Count is 0\n"), 1);
    EXPECT_EQ(logCount("Hero::Hit(): Sprite is hashtag\n"), 1);
    EXPECT_EQ(countOf("LevelChange"), 0);

    // A shield picked up again once the first is used up arms the hero afresh.
    pickUpShield(hero, console);
    hitOnce(hero, console);
    hitOnce(hero, console);
    EXPECT_EQ(countOf("LevelChange"), 0);
    hitOnce(hero, console);  // below 0: dead
    EXPECT_FALSE(inWorld(hero));
    EXPECT_EQ(countOf("Star"), 30);
    EXPECT_EQ(countOf("LevelChange"), 1);
    EXPECT_EQ(logCount("Hero::~Hero: Hero is deleted! \n"), 1);
  });
}

// A second shield picked up while the first still holds sets the hero's shield back to two
// points, it does not add to what is left: two hostile letters use it up, the third kills.
TEST(Hero, ASecondShieldGivesTwoPointsNotMore) {
  struct Case {
    const char* when;
    int hitsBefore;  // hostile letters taken between the two shields
  };
  const Case cases[] = {{"before any hit", 0}, {"with one point left", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    runInMemory([&c](MemoryConsole& console) {
      startGame(3);
      loadGameSprites();
      Hero* hero = new Hero;
      pickUpShield(hero, console);
      for (int i = 0; i < c.hitsBefore; i++) {
        hitOnce(hero, console);
      }
      pickUpShield(hero, console);
      hitOnce(hero, console);
      EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag-shield");
      hitOnce(hero, console);
      EXPECT_EQ(hero->getSprite()->getLabel(), "hashtag") << "the shield is used up";
      ASSERT_TRUE(inWorld(hero));
      hitOnce(hero, console);
      EXPECT_FALSE(inWorld(hero)) << "the third hostile letter kills";
      EXPECT_EQ(countOf("LevelChange"), 1);
    });
  }
}

TEST(Hero, TwoHostileLettersInOneMoveEndTheGameOnce) {
  runInMemory([](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    Hero* hero = new Hero;
    for (int i = 0; i < 2; i++) {
      EvilCharacter* enemy = new EvilCharacter(i, false);
      enemy->setPosition(Position(8, 11));
    }
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_FALSE(inWorld(hero));
    EXPECT_EQ(countOf("Star"), 30);
    EXPECT_EQ(countOf("LevelChange"), 1);
  });
}

TEST(Hero, GivesUpWithQOnlyWhileItCanBeHit) {
  runInMemory([](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    Hero* hero = new Hero;
    hero->setSolidness(NOT_SOLID);  // as after a completed word
    console.typeKey('q');
    runFrames(1);
    EXPECT_TRUE(inWorld(hero));
    EXPECT_EQ(countOf("LevelChange"), 0);
    console.typeKey(KEY_CODE_LEFT);  // still moves
    runFrames(1);
    EXPECT_EQ(hero->getPosition().getX(), 6);

    hero->setSolidness(SOLID_BLOCKING);
    console.typeKey('q');
    runFrames(1);
    EXPECT_FALSE(inWorld(hero));
    EXPECT_EQ(countOf("Star"), 30);
    EXPECT_EQ(countOf("LevelChange"), 1);
  });
}

TEST(Hero, WildcardPowerupAnnouncesAnAsterisk) {
  runInMemory([](MemoryConsole& console) {
    startGame(3);
    loadGameSprites();
    LetterListener listener;
    Hero* hero = new Hero;
    besideHero(hero, "PowerupWildcard");
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(listener.letters, "*");
    // Touching anything else announces nothing and harms nobody.
    besideHero(hero, "SafeBox");
    console.typeKey(KEY_CODE_RIGHT);
    runFrames(1);
    EXPECT_EQ(listener.letters, "*");
    EXPECT_TRUE(inWorld(hero));
  });
}
