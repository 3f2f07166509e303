/*
 * Checks the base game object: how a velocity turns into whole cells per frame, what its setters
 * accept, where its event registrations go, and how its box and animation follow from its sprite.
 * Objects enter the scene graph and the managers' tables as they are created and registered, so
 * the tests that make them run inside runIsolated or runInMemory. The ones that need a running
 * game loop or a drawn sprite call startGame first. Events are otherwise handed straight to a
 * manager's onEvent, and a Probe records what reached it.
 */
#include "engine/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

// Builds a sprite whose frames can be told apart: frame 0 is filled with '0', frame 1 with '1' and
// so on, which gives digits for up to ten frames. The sprite is allocated here and not freed by
// the tests.
Sprite* spriteOf(int width, int height, int frames) {
  Sprite* sprite = new Sprite(frames);
  sprite->setWidth(width);
  sprite->setHeight(height);
  for (int i = 0; i < frames; i++) {
    sprite->addFrame(
        Frame(width, height,
              std::string(static_cast<size_t>(width) * height, static_cast<char>('0' + i))));
  }
  return sprite;
}

}  // namespace

TEST(Object, VelocityStepsCarryTheFractionBetweenFrames) {
  struct Case {
    float velocity;
    std::vector<int> steps;
  };
  const Case cases[] = {
      {1.0f, {2, 1, 1, 1}},
      {0.5f, {1, 1, 0, 1, 0, 1}},
      {2.0f, {3, 2, 2}},
      {-1.5f, {-2, -2, -1, -2, -1}},
      {0.3f, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1}},
      {0.7f, {1, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
      {-0.7f, {-1, -1, -1, 0, -1, -1, 0, -1, -1, 0}},
      {0.0f, {0, 0, 0}},
  };
  runIsolated([&] {
    for (const Case& c : cases) {
      // A new object for each case, because the countdown outlives a change of velocity and would
      // carry over into the next sequence.
      Object* object = new Object;
      object->setXVelocity(c.velocity);
      object->setYVelocity(c.velocity);
      std::vector<int> xs;
      std::vector<int> ys;
      for (size_t i = 0; i < c.steps.size(); i++) {
        // The two axes are stepped in turn, so a countdown shared between them would run down
        // twice as fast and break both sequences.
        xs.push_back(object->getXVelocityStep());
        ys.push_back(object->getYVelocityStep());
      }
      EXPECT_EQ(xs, c.steps) << "velocity " << c.velocity;
      EXPECT_EQ(ys, c.steps) << "velocity " << c.velocity;
    }
  });
}

// Every move of every object, and so every later random draw, depends on the fraction a step
// carries to the next frame, to the last bit: the steps must be those of floor and fmod,
// countdown for countdown, over velocities of every size and sign and long runs.
TEST(Object, VelocityStepsAreThoseOfFloorAndFmodToTheBit) {
  // The plain formula that velocityStep has to match. It takes the countdown by reference, as
  // velocityStep does, because the value left behind decides all later steps.
  auto reference = [](float velocity, float& countdown) {
    // A zero velocity returns before the countdown is touched, so an object that stops keeps its
    // fraction.
    if (velocity == 0) {
      return 0;
    }
    countdown -= std::fabs(velocity);
    if (countdown > 0) {
      return 0;
    }
    // The countdown is 0 or below here, so the reach is at least 1 and a due move is never 0
    // cells. For speed 2.5 from a countdown of 0 the reach is 3.5, which moves 3 cells.
    const float reach = 1.0f - countdown;
    const int cells = static_cast<int>(std::floor(static_cast<double>(reach)));
    // fmod keeps the sign of its first argument, so the remainder lies above -1 and at most at 0,
    // and adding 1 puts the countdown above 0 and at most at 1. From -2.5 the remainder is -0.5
    // and the new countdown 0.5.
    countdown = static_cast<float>(std::fmod(static_cast<double>(countdown), 1.0) + 1.0);
    return velocity < 0 ? -cells : cells;
  };
  // Besides ordinary speeds these cover values just below and above 1, one so small that it moves
  // once and then waits beyond the 500 frames, and 3e7, which lies past 2^24, where a float can no
  // longer hold every whole number.
  std::vector<float> velocities = {0.05f,  0.1f, 1.0f / 3, 0.25f, 0.8f,  0.999f,   1.0f,
                                   1.001f, 2.5f, 5.0f,     7.3f,  1e-6f, 123.456f, 3e7f};
  for (int i = 1; i <= 200; i++) {
    velocities.push_back(0.8f / static_cast<float>(i % 10 + 1) + static_cast<float>(i) * 0.0137f);
  }
  for (const float magnitude : velocities) {
    for (const float velocity : {magnitude, -magnitude}) {
      float expectedCountdown = 0;
      float countdown = 0;
      for (int frame = 0; frame < 500; frame++) {
        const int expected = reference(velocity, expectedCountdown);
        ASSERT_EQ(velocityStep(velocity, countdown), expected) << velocity << " frame " << frame;
        uint32_t bits = 0;
        uint32_t expectedBits = 0;
        // The bytes are compared instead of the floats, since == takes 0 and -0 as equal. The
        // assertion ends the test at the first difference, because the frames after it would
        // differ as a consequence.
        std::memcpy(&bits, &countdown, sizeof bits);
        std::memcpy(&expectedBits, &expectedCountdown, sizeof expectedBits);
        ASSERT_EQ(bits, expectedBits) << velocity << " frame " << frame;
      }
    }
  }
}

TEST(Object, StoppingKeepsTheCountdown) {
  runIsolated([] {
    Object* object = new Object;
    object->setXVelocity(0.5f);
    EXPECT_EQ(object->getXVelocityStep(), 1);  // countdown now 0.5
    object->setXVelocity(0);
    EXPECT_EQ(object->getXVelocityStep(), 0);
    EXPECT_EQ(object->getXVelocityStep(), 0);
    object->setXVelocity(0.5f);
    EXPECT_EQ(object->getXVelocityStep(), 1);  // from 0.5, not from a fresh 0
    // This is the step that tells the two apart. From a kept 0.5 the move before it left a
    // countdown of 1, so now 0.5 remains and nothing moves; from a fresh 0 the second step would
    // have been 1 again.
    EXPECT_EQ(object->getXVelocityStep(), 0);
    EXPECT_EQ(object->getXVelocityStep(), 1);
  });
}

TEST(Object, FreshObjectDefaults) {
  runIsolated([] {
    Object* object = new Object;
    EXPECT_EQ(object->getType(), "Object");
    EXPECT_EQ(object->getSolidness(), SOLID_BLOCKING);
    EXPECT_TRUE(object->isSolid());
    EXPECT_EQ(object->getAltitude(), 0);
    EXPECT_TRUE(object->isCentered());
    EXPECT_EQ(object->getSprite(), nullptr);
    EXPECT_EQ(object->getSpriteSlowdown(), 1);
    EXPECT_FALSE(object->isPersistent());
    // The constructor alone puts the object in these lists; nobody inserts it. It starts out solid
    // and at altitude 0, which is why it is in the solid list and in the visible list for 0.
    SceneGraph* graph = WorldManager::getInstance().getSceneGraph();
    EXPECT_TRUE(graph->allObjects().contains(object));
    EXPECT_TRUE(graph->solidObjects().contains(object));
    EXPECT_TRUE(graph->visibleObjects(0).contains(object));
    object->draw();  // no sprite: nothing to draw, and nothing breaks
  });
}

// Game code tells objects apart by type number: the same text must give the same number
// whoever set it, and the text must read back as it was set.
TEST(Object, EachTypeTextHasOneNumber) {
  runIsolated([] {
    Object* plain = new Object;
    Object* hero = new Object;
    hero->setType("Hero");
    Object* another = new Object;
    // Put together at run time, so the numbers can agree only through the text and not through a
    // shared string literal.
    another->setType(std::string("He") + "ro");
    Object* letter = new Object;
    letter->setType("Character");
    EXPECT_EQ(plain->getTypeId(), 0);
    EXPECT_EQ(objectTypeId("Object"), 0);
    EXPECT_EQ(hero->getTypeId(), another->getTypeId());
    EXPECT_EQ(hero->getTypeId(), objectTypeId("Hero"));
    EXPECT_NE(hero->getTypeId(), letter->getTypeId());
    EXPECT_NE(hero->getTypeId(), plain->getTypeId());
    EXPECT_EQ(another->getType(), "Hero");
    EXPECT_EQ(objectTypeName(letter->getTypeId()), "Character");
    // Going back to an earlier text gives back its earlier number; no new one is handed out.
    letter->setType("Object");
    EXPECT_EQ(letter->getTypeId(), plain->getTypeId());
    EXPECT_EQ(letter->getType(), "Object");
  });
}

// A setter answers -1 and leaves the value alone when the new one equals the old or is out of
// range, and 0 when it made a change. Altitudes run from 0 to 4, so 5 and -1 are both refused.
TEST(Object, SettersRefuseWhatChangesNothing) {
  runIsolated([] {
    Object* object = new Object;
    EXPECT_EQ(object->setSolidness(SOLID_BLOCKING), -1);
    EXPECT_EQ(object->setSolidness(SOLID_NONBLOCKING), 0);
    // Non-blocking still counts as solid; NOT_SOLID is what takes an object out.
    EXPECT_TRUE(object->isSolid());
    EXPECT_EQ(object->setSolidness(NOT_SOLID), 0);
    EXPECT_FALSE(object->isSolid());
    EXPECT_EQ(object->setAltitude(5), -1);
    EXPECT_EQ(object->setAltitude(-1), -1);
    EXPECT_EQ(object->getAltitude(), 0);
    EXPECT_EQ(object->setAltitude(4), 0);
    EXPECT_EQ(object->getAltitude(), 4);
    EXPECT_EQ(object->setPersistence(false), -1);
    EXPECT_EQ(object->setPersistence(true), 0);
    EXPECT_EQ(object->setPersistence(true), -1);
    EXPECT_TRUE(object->isPersistent());
  });
}

// The event's type picks the table: step events go to the game manager, keyboard events to the
// input manager, and other names such as "_capturedletter_" to the world manager. Sending an event
// to a manager that should not hold the interest shows that the registration was not made there as
// well.
TEST(Object, RegistrationGoesToTheManagerOfTheType) {
  runIsolated([] {
    Probe* probe = new Probe;
    EXPECT_EQ(probe->registerInterest("__step__"), 0);
    EXPECT_EQ(probe->registerInterest("__keyboard__"), 0);
    EXPECT_EQ(probe->registerInterest("_capturedletter_"), 0);
    EventStep step;
    GameManager::getInstance().onEvent(&step);
    InputManager::getInstance().onEvent(&step);  // the input manager keeps no step interest
    EXPECT_EQ(probe->count("__step__"), 1);

    Event letter;
    letter.setType("_capturedletter_");
    WorldManager::getInstance().onEvent(&letter);
    // The game manager gets the same event too; a count that stays at 1 shows that the world
    // manager alone lists this type.
    GameManager::getInstance().onEvent(&letter);
    EXPECT_EQ(probe->count("_capturedletter_"), 1);

    probe->unregisterInterest("__step__");
    GameManager::getInstance().onEvent(&step);
    EXPECT_EQ(probe->count("__step__"), 1);
    // A type nobody ever named has nothing to undo, and names nothing new.
    EXPECT_EQ(probe->unregisterInterest("never registered"), 0);
    EXPECT_EQ(knownEventTypeId("never registered"), -1);
  });
}

TEST(Object, ThirtyFirstRegistrationIsRefused) {
  runIsolated([] {
    Object* object = new Object;
    for (int i = 0; i < MAX_OBJECT_EVENTS; i++) {
      ASSERT_EQ(object->registerInterest("type" + std::to_string(i)), 0);
    }
    // The earlier types went to the world manager's table and this one belongs to the game
    // manager's, so the refusal comes from the object's own limit and not from a full table.
    EXPECT_EQ(object->registerInterest("__step__"), -1);
    Probe* other = new Probe;
    other->registerInterest("__step__");
    EventStep step;
    GameManager::getInstance().onEvent(&step);
    EXPECT_EQ(other->count("__step__"), 1);  // the refused object was never listed
  });
}

// The destructor has to undo both the registrations and the scene graph entries. An entry left
// behind would make a later delivery call into a deleted object.
TEST(Object, DeletionLeavesNoTraceInAnyTableOrList) {
  runIsolated([] {
    Probe* doomed = new Probe("doomed");
    Probe* witness = new Probe("witness");
    for (Probe* probe : {doomed, witness}) {
      probe->registerInterest("__step__");
      probe->registerInterest("__keyboard__");
      probe->registerInterest("custom");
    }
    doomed->registerInterest("__step__");  // twice: both entries must go
    // Moves the object to the visible list of altitude 3, so deletion has to look there and not in
    // the list it was created into.
    doomed->setAltitude(3);
    delete doomed;  // as the world manager does

    EventStep step;
    GameManager::getInstance().onEvent(&step);
    Event key;
    key.setType("__keyboard__");
    InputManager::getInstance().onEvent(&key);
    Event custom;
    custom.setType("custom");
    WorldManager::getInstance().onEvent(&custom);
    // The witness registered for the same three types after the doomed object, so it must still be
    // reached once the entries ahead of it are gone.
    EXPECT_EQ(witness->seen, (std::vector<std::string>{"__step__", "__keyboard__", "custom"}));

    SceneGraph* graph = WorldManager::getInstance().getSceneGraph();
    EXPECT_FALSE(graph->allObjects().contains(doomed));
    EXPECT_FALSE(graph->solidObjects().contains(doomed));
    EXPECT_FALSE(graph->visibleObjects(3).contains(doomed));
    EXPECT_EQ(graph->allObjects().getCount(), 1);
  });
}

TEST(Object, SpriteSetsACentredBox) {
  struct Case {
    int width;
    int height;
    int cornerX;
    int cornerY;
  };
  // The corner is minus half the size, with the half rounded down: 5 wide gives -2, and so does 4,
  // whose box then covers -2 to 1. A 1x1 sprite keeps its corner at 0.
  const Case cases[] = {{5, 3, -2, -1}, {4, 3, -2, -1}, {1, 1, 0, 0}, {2, 2, -1, -1}};
  runIsolated([&] {
    for (const Case& c : cases) {
      Object* object = new Object;
      object->setSprite(spriteOf(c.width, c.height, 1));
      const Box box = object->getBox();
      EXPECT_EQ(box.getCorner().getX(), c.cornerX) << c.width << "x" << c.height;
      EXPECT_EQ(box.getCorner().getY(), c.cornerY) << c.width << "x" << c.height;
      EXPECT_EQ(box.getHorizontal(), c.width);
      EXPECT_EQ(box.getVertical(), c.height);
      EXPECT_EQ(object->getSpriteSlowdown(), 0);  // frozen until told to animate

      // Turning centring off moves the corner to the position and keeps the size, so turning it on
      // again can work out the same corner from the size.
      object->setCentered(false);
      EXPECT_EQ(object->getBox().getCorner().getX(), 0);
      EXPECT_EQ(object->getBox().getHorizontal(), c.width);
      object->setCentered(true);
      EXPECT_EQ(object->getBox().getCorner().getX(), c.cornerX);
    }

    Object* boxless = new Object;
    // The second argument, false, sets the sprite without giving the object a box, so the box
    // keeps its zero size.
    boxless->setSprite(spriteOf(5, 3, 1), false);
    EXPECT_EQ(boxless->getBox().getHorizontal(), 0);
    EXPECT_EQ(boxless->getBox().getCorner().getX(), 0);

    // Without a sprite, switching centring on keeps the zero-size box at the position.
    Object* bare = new Object;
    bare->setCentered(false);
    bare->setCentered(true);
    EXPECT_EQ(bare->getBox().getCorner().getX(), 0);
  });
}

TEST(Object, WorldBoxIsTheBoxMovedByThePosition) {
  runIsolated([] {
    Object* object = new Object;
    object->setPosition(Position(10, 5));
    object->setBox(Box(Position(-2, -1), 5, 3));
    const Box here = getWorldBox(object);
    EXPECT_EQ(here.getCorner().getX(), 8);
    EXPECT_EQ(here.getCorner().getY(), 4);
    EXPECT_EQ(here.getHorizontal(), 5);
    EXPECT_EQ(here.getVertical(), 3);
    // Where the object would be: the same box about the other place, the object unmoved.
    const Box there = getWorldBox(object->getBox(), Position(-3, 20));
    // The corner may be negative: -3 plus -2 gives -5. The box is not cut off at the edge of the
    // world.
    EXPECT_EQ(there.getCorner().getX(), -5);
    EXPECT_EQ(there.getCorner().getY(), 19);
    EXPECT_EQ(there.getHorizontal(), 5);
    EXPECT_EQ(there.getVertical(), 3);
    EXPECT_EQ(getWorldBox(object).getCorner().getX(), 8);
  });
}

TEST(Object, AnimationShowsEachFrameForSlowdownDraws) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Object* object = new Object;
    object->setSprite(spriteOf(1, 1, 4));
    object->setSpriteSlowdown(3);
    std::vector<int> shown;
    for (int i = 0; i < 13; i++) {
      // The index is read before the draw that may advance it. Four frames of three draws make 12,
      // so the 13th reading is the first one back at frame 0.
      shown.push_back(object->getSpriteIndex());
      object->draw();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));

    // A slowdown of 0 freezes the animation: draws change neither the index nor the count, so both
    // keep the values set here.
    object->setSpriteSlowdown(0);
    object->setSpriteIndex(2);
    object->setSpriteSlowdownCount(1);
    for (int i = 0; i < 5; i++) {
      object->draw();
    }
    EXPECT_EQ(object->getSpriteIndex(), 2);
    EXPECT_EQ(object->getSpriteSlowdownCount(), 1);
  });
}

// A plain Object that receives a step event moves one cell to the right, so two frames take x from
// 3 to 5 and leave y alone.
TEST(Object, BaseHandlerStepsRightAndLogs) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Object* object = new Object;
    object->setPosition(Position(3, 4));
    object->registerInterest("__step__");
    runFrames(2);
    EXPECT_EQ(object->getPosition().getX(), 5);
    EXPECT_EQ(object->getPosition().getY(), 4);
    // Read while the game is still running, so the messages must reach the file as they are logged
    // and not at shutdown.
    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find("Message: Object::eventHandler: Object received event!\n"),
              std::string::npos);
    EXPECT_NE(log.find("Message: Object::eventHandler: Object set position (5, 4)!\n"),
              std::string::npos);
  });
}
