#include "engine/WorldManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventCollision.h"
#include "engine/GameManager.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/Utility.h"
#include "engine/ViewObject.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

Probe* probeAt(int x, int y, Solidness solidness = SOLID_BLOCKING) {
  Probe* probe = new Probe;
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), 1, 1));  // a box of its own cell: points never collide
  if (solidness != SOLID_BLOCKING) {
    probe->setSolidness(solidness);
  }
  return probe;
}

Sprite* block(int width, int height, char ch) {
  Sprite* sprite = new Sprite(1);
  sprite->setWidth(width);
  sprite->setHeight(height);
  sprite->addFrame(Frame(width, height, std::string(width * height, ch)));
  return sprite;
}

}  // namespace

TEST(WorldManager, BlockingObjectsRefuseTheMoveAndBothHearOfIt) {
  runScenario([](Terminal&) {
    startGame();
    Probe* mover = probeAt(10, 10);
    Probe* wall = probeAt(11, 10);
    std::vector<Object*> firsts;
    for (Probe* probe : {mover, wall}) {
      probe->react = [&firsts](Event* event) {
        if (event->getType() == "__collision__") {
          firsts.push_back(static_cast<EventCollision*>(event)->getObject1());
          EXPECT_EQ(static_cast<EventCollision*>(event)->getPosition().getX(), 11);
        }
      };
    }
    EXPECT_EQ(world().moveObject(mover, Position(11, 10)), -1);
    EXPECT_EQ(mover->getPosition().getX(), 10);
    EXPECT_EQ(mover->count("__collision__"), 1);
    EXPECT_EQ(wall->count("__collision__"), 1);
    EXPECT_EQ(firsts, (std::vector<Object*>{mover, mover}));  // mover's handler runs first
  });
}

TEST(WorldManager, CollisionKinds) {
  runScenario([](Terminal&) {
    startGame();
    // Onto a non-blocking object: both hear of it and the move goes ahead.
    Probe* mover = probeAt(10, 5);
    Probe* soft = probeAt(11, 5, SOLID_NONBLOCKING);
    EXPECT_EQ(world().moveObject(mover, Position(11, 5)), 0);
    EXPECT_EQ(mover->getPosition().getX(), 11);
    EXPECT_EQ(mover->count("__collision__"), 1);
    EXPECT_EQ(soft->count("__collision__"), 1);

    // A ghost passes through everything without a word.
    Probe* ghost = probeAt(20, 5, NOT_SOLID);
    Probe* rock = probeAt(21, 5);
    EXPECT_EQ(world().moveObject(ghost, Position(21, 5)), 0);
    EXPECT_TRUE(ghost->seen.empty());
    EXPECT_TRUE(rock->seen.empty());

    // Into two blocking objects at once: both get their events, then the move is refused.
    Probe* runner = probeAt(30, 5);
    Probe* left = probeAt(31, 5);
    Probe* twin = probeAt(31, 5);
    EXPECT_EQ(world().moveObject(runner, Position(31, 5)), -1);
    EXPECT_EQ(runner->count("__collision__"), 2);
    EXPECT_EQ(left->count("__collision__"), 1);
    EXPECT_EQ(twin->count("__collision__"), 1);

    // A mover that turns itself non-solid in its handler gets through.
    Probe* yielding = probeAt(40, 5);
    Probe* gate = probeAt(41, 5);
    yielding->react = [yielding](Event* event) {
      if (event->getType() == "__collision__") {
        yielding->setSolidness(NOT_SOLID);
      }
    };
    EXPECT_EQ(world().moveObject(yielding, Position(41, 5)), 0);
    EXPECT_EQ(gate->count("__collision__"), 1);
  });
}

TEST(WorldManager, CollisionSearchUsesTheBoxAtTheTarget) {
  runScenario([](Terminal&) {
    startGame();
    Probe* wide = probeAt(0, 0);
    wide->setSprite(block(5, 3, '#'));  // centred: columns -2..2, rows -1..1 around it
    Probe* inside = probeAt(8, 9);
    Probe* outside = probeAt(13, 12);
    const ObjectList hits = world().isCollision(wide, Position(10, 10));
    EXPECT_TRUE(listed(hits, inside));
    EXPECT_FALSE(listed(hits, outside));
    EXPECT_FALSE(listed(hits, wide));
    EXPECT_EQ(hits.getCount(), 1);
  });
}

TEST(WorldManager, OutOfScreenLines) {
  struct Case {
    Position from;
    Position to;
    bool out;
  };
  // An 80 by 24 screen: the right and bottom lines lie one cell beyond the first cell off it.
  const Case cases[] = {
      {Position(0, 5), Position(-1, 5), true},   {Position(-1, 5), Position(-2, 5), false},
      {Position(79, 5), Position(80, 5), false}, {Position(80, 5), Position(81, 5), true},
      {Position(5, 0), Position(5, -1), true},   {Position(5, 23), Position(5, 24), false},
      {Position(5, 24), Position(5, 25), true},  {Position(85, 5), Position(86, 5), false},
      {Position(5, 5), Position(6, 6), false},
  };
  runScenario([&](Terminal&) {
    startGame();
    for (const Case& c : cases) {
      Probe* probe = probeAt(c.from.getX(), c.from.getY(), NOT_SOLID);
      EXPECT_EQ(world().moveObject(probe, c.to), 0);
      EXPECT_EQ(probe->count("__out__"), c.out ? 1 : 0)
          << "(" << c.from.getX() << "," << c.from.getY() << ") to (" << c.to.getX() << ","
          << c.to.getY() << ")";
    }
  });
}

TEST(WorldManager, UpdateMovesThenDeletesThenSwitchesLevel) {
  runScenario([](Terminal& terminal) {
    startGame();
    Probe* walker = probeAt(5, 5, NOT_SOLID);
    walker->setXVelocity(1);
    walker->setSprite(block(1, 1, 'W'));
    Probe* marker = new Probe("marker");
    marker->setSolidness(NOT_SOLID);
    marker->registerInterest("__step__");
    world().getSceneGraph()->setLevel(2);
    Probe* next = probeAt(30, 3, NOT_SOLID);
    next->setSprite(block(1, 1, 'N'));
    world().getSceneGraph()->setLevel(1);

    // During the step: the walker is marked for deletion and a level change is asked for.
    marker->react = [&](Event* event) {
      if (event->getType() == "__step__") {
        EXPECT_EQ(world().markForDelete(walker), 0);
        EXPECT_EQ(world().markForDelete(walker), 0);  // twice: deleted once
        EXPECT_EQ(world().setLevel(2), 0);
        EXPECT_EQ(world().getLevel(), 1);  // not yet
      }
    };
    int moves = 0;
    walker->react = [&](Event*) { moves++; };
    GameManager::getInstance().runFrame();
    EXPECT_EQ(world().getLevel(), 2);
    EXPECT_FALSE(listed(world().getAllObjects(), walker));
    // The frame was drawn with the new level: its object shows, the walker never did.
    terminal.sync();
    EXPECT_EQ(terminal.cell(30, 3).ch, 'N');
    EXPECT_EQ(terminal.row(5).find('W'), std::string::npos);
  });
}

TEST(WorldManager, MarkedDuringTheStepIsStillMovedOnce) {
  runScenario([](Terminal&) {
    startGame();
    Probe* walker = probeAt(5, 5, NOT_SOLID);
    walker->setXVelocity(1);
    int outs = 0;
    walker->react = [&](Event* event) {
      if (event->getType() == "__out__") {
        outs++;
      }
    };
    walker->setPosition(Position(0, 5));
    walker->setXVelocity(-1);  // first step is 2 cells: off the left edge
    Probe* killer = new Probe("killer");
    killer->registerInterest("__step__");
    killer->react = [&](Event*) {
      if (walker != nullptr) {
        world().markForDelete(walker);
        walker = nullptr;
      }
    };
    GameManager::getInstance().runFrame();
    EXPECT_EQ(outs, 1);  // it moved, crossing the edge, before it was deleted
    EXPECT_EQ(world().getAllObjects().getCount(), 1);
    EXPECT_EQ(world().setLevel(21), -1);
    EXPECT_EQ(world().setLevel(0), 0);
    GameManager::getInstance().runFrame();
    EXPECT_EQ(world().getLevel(), 1);  // 0 means no change
  });
}

TEST(WorldManager, ViewFollowsAnObjectWithinTheBoundary) {
  runScenario([](Terminal&) {
    startGame();
    world().setBoundary(Box(Position(0, 0), 200, 100));
    world().setView(Box(Position(0, 0), 79, 23));
    Probe* hero = probeAt(100, 50, NOT_SOLID);
    EXPECT_EQ(world().setViewFollowing(hero), 0);
    EXPECT_EQ(world().getView().getCorner().getX(), 100 - 79 / 2);
    EXPECT_EQ(world().getView().getCorner().getY(), 50 - 23 / 2);
    world().moveObject(hero, Position(195, 99));
    EXPECT_EQ(world().getView().getCorner().getX(), 200 - 79);
    EXPECT_EQ(world().getView().getCorner().getY(), 100 - 23);
    world().moveObject(hero, Position(3, 2));
    EXPECT_EQ(world().getView().getCorner().getX(), 0);
    EXPECT_EQ(world().getView().getCorner().getY(), 0);

    world().getSceneGraph()->setLevel(3);
    EXPECT_EQ(world().setViewFollowing(hero), -1);  // not in the current level
    world().getSceneGraph()->setLevel(1);
    EXPECT_EQ(world().setViewFollowing(nullptr), 0);
    world().moveObject(hero, Position(150, 80));
    EXPECT_EQ(world().getView().getCorner().getX(), 0);
  });
}

TEST(WorldManager, StartUpSetsBoundaryAndViewOneLessThanTheScreen) {
  runScenario([](Terminal&) {
    startGame();
    for (const Box& box : {world().getBoundary(), world().getView()}) {
      EXPECT_EQ(box.getCorner().getX(), 0);
      EXPECT_EQ(box.getCorner().getY(), 0);
      EXPECT_EQ(box.getHorizontal(), 79);
      EXPECT_EQ(box.getVertical(), 23);
    }
  });
}

TEST(WorldManager, ShutDownDeletesPersistentAndCurrentObjects) {
  runScenario([](Terminal&) {
    startGame();
    static int destroyed = 0;
    struct Counted : Probe {
      ~Counted() override { destroyed++; }
    };
    new Counted;
    (new Counted)->setPersistence(true);
    world().getSceneGraph()->setLevel(4);
    new Counted;  // another level's object, current at shut-down
    world().getSceneGraph()->setLevel(1);
    world().shutDown();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(world().getAllObjects().isEmpty());
  });
}

namespace {

// The collision search as plainly as it can be put: every object of solidObjects(), in that
// order, other than the mover, whose world box meets the mover's box moved to the target.
std::vector<Object*> plainSearch(Object* mover, Position where) {
  Box moved = mover->getBox();
  moved.setCorner(
      Position(moved.getCorner().getX() + where.getX(), moved.getCorner().getY() + where.getY()));
  std::vector<Object*> hits;
  const ObjectList solid = world().getSceneGraph()->solidObjects();
  for (ObjectListIterator walk = solid.createIterator(); !walk.isDone(); walk.next()) {
    Object* other = walk.currentObject();
    if (other != mover && boxIntersectsBox(moved, getWorldBox(other))) {
      hits.push_back(other);
    }
  }
  return hits;
}

std::vector<Object*> itemsOf(const ObjectList& list) {
  std::vector<Object*> result;
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    result.push_back(walk.currentObject());
  }
  return result;
}

int below(int limit) {
  return static_cast<int>(random() % limit);
}

Solidness anySolidness() {
  const Solidness kinds[] = {SOLID_BLOCKING, SOLID_NONBLOCKING, NOT_SOLID};
  return kinds[below(3)];
}

// Somewhere on or around an 80 by 24 screen, off its edges too.
Position anyPlace() {
  return Position(below(110) - 15, below(40) - 8);
}

// Boxes of every shape the search meets: none, a cell, wider than a grid square, hanging
// left of and above the position, and one so large that no grid could file it.
Box anyBox(bool huge) {
  switch (below(huge ? 7 : 6)) {
    case 0:
      return Box();
    case 1:
      return Box(Position(0, 0), 1, 1);
    case 2:
      return Box(Position(0, 0), 2, 1);
    case 3:
      return Box(Position(-1, -1), 3, 3);
    case 4:
      return Box(Position(-4, -2), 9, 7);
    case 5:
      return Box(Position(0, 0), 1 + below(12), 0);
    default:
      return Box(Position(-500, -500), 2000, 1000);
  }
}

Probe* anyObject(bool huge) {
  Probe* probe = new Probe;
  probe->setPosition(anyPlace());
  probe->setBox(anyBox(huge));
  probe->setSolidness(anySolidness());
  probe->setXVelocity(static_cast<float>(below(9) - 4) / 3.0f);
  probe->setYVelocity(static_cast<float>(below(5) - 2) / 3.0f);
  return probe;
}

// Every object's search at its own place, one cell on and somewhere else agrees with the plain
// search, object for object and in the same order; so do the collisions a move delivers.
void expectPlainAnswers(const std::string& when) {
  SCOPED_TRACE(when);
  const std::vector<Object*> all = itemsOf(world().getAllObjects());
  // Every object of a small world, a few hundred of a large one.
  const size_t stride = all.size() / 300 + 1;
  for (size_t i = 0; i < all.size(); i += stride) {
    Object* object = all[i];
    const Position here = object->getPosition();
    for (const Position where : {here, Position(here.getX() + 1, here.getY()), anyPlace()}) {
      const std::vector<Object*> expected = plainSearch(object, where);
      const std::vector<Object*> found = itemsOf(world().isCollision(object, where));
      ASSERT_EQ(found, expected) << "object at (" << here.getX() << ", " << here.getY()
                                 << ") searching at (" << where.getX() << ", " << where.getY()
                                 << ")";
    }
  }
  // Moves deliver in the search's order: the mover hears of each contact first.
  for (size_t i = 0; i < all.size(); i += 7 * stride) {
    Probe* mover = static_cast<Probe*>(all[i]);
    if (!mover->isSolid()) {
      continue;
    }
    const Position where = anyPlace();
    const std::vector<Object*> expected = plainSearch(mover, where);
    std::vector<Object*> delivered;
    mover->react = [&delivered, mover](Event* event) {
      if (event->getType() == "__collision__") {
        EventCollision* collision = static_cast<EventCollision*>(event);
        EXPECT_EQ(collision->getObject1(), mover);
        delivered.push_back(collision->getObject2());
      }
    };
    world().moveObject(mover, where);
    mover->react = nullptr;
    ASSERT_EQ(delivered, expected);
  }
}

}  // namespace

TEST(WorldManager, CollisionSearchAnswersAsThePlainSearchDoes) {
  struct Change {
    const char* name;
    void (*apply)(Probe* probe, bool huge);
  };
  const Change changes[] = {
      {"place", [](Probe* probe, bool) { probe->setPosition(anyPlace()); }},
      {"box", [](Probe* probe, bool huge) { probe->setBox(anyBox(huge)); }},
      {"centring", [](Probe* probe, bool) { probe->setCentered(!probe->isCentered()); }},
      {"sprite",
       [](Probe* probe, bool) { probe->setSprite(block(1 + below(5), 1 + below(3), 'x')); }},
      {"solidness", [](Probe* probe, bool) { probe->setSolidness(anySolidness()); }},
      {"persistence", [](Probe* probe, bool) { probe->setPersistence(!probe->isPersistent()); }},
  };
  struct Case {
    const char* name;
    long seed;
    int objects;
    bool huge;  // with objects too large for any grid
  };
  const Case cases[] = {
      {"a few objects", 1, 12, false},
      {"a crowded screen", 2, 300, false},
      {"a crowded screen with huge objects", 3, 300, true},
      {"two thousand objects", 4, 2000, false},
  };
  for (const Case& shape : cases) {
    SCOPED_TRACE(shape.name);
    runScenario([&shape, &changes](Terminal&) {
      startGame(shape.seed);
      std::vector<Probe*> made;
      made.reserve(static_cast<size_t>(shape.objects));
      for (int i = 0; i < shape.objects; i++) {
        made.push_back(anyObject(shape.huge));
      }
      // Persistent objects come first in the solid list, in an order of their own.
      for (size_t i = 0; i < made.size(); i += 6) {
        made[i]->setPersistence(true);
      }
      expectPlainAnswers("as made");

      for (int round = 0; round < 4; round++) {
        const std::string name = "round " + std::to_string(round);
        // Objects change place, box, centring, sprite, solidness and persistence, one kind of
        // change at a time so that no change's rebuild of the grid hides another's.
        for (const Change& change : changes) {
          for (size_t i = static_cast<size_t>(below(3)); i < made.size();
               i += 1 + static_cast<size_t>(below(4))) {
            change.apply(made[i], shape.huge);
          }
          expectPlainAnswers(name + ", after changes of " + change.name);
        }
        // ...the world moves them all and deletes a few...
        for (int i = 0; i < 3; i++) {
          Probe* doomed = made.back();
          made.pop_back();
          world().markForDelete(doomed);
        }
        for (int i = 0; i < 5; i++) {
          made.push_back(anyObject(shape.huge));
        }
        world().update();
        expectPlainAnswers(name + ", after an update");
        // ...and another level is built and visited, then left again.
        SceneGraph* graph = world().getSceneGraph();
        graph->setLevel(2 + round);
        std::vector<Probe*> visitors;
        visitors.reserve(20);
        for (int i = 0; i < 20; i++) {
          visitors.push_back(anyObject(false));
        }
        expectPlainAnswers(name + ", in another level");
        for (Probe* visitor : visitors) {
          world().markForDelete(visitor);
        }
        world().update();
        graph->setLevel(1);
        expectPlainAnswers(name + ", back again");
      }
      // The persistent slot as the current level lists its objects twice; so does the search.
      world().getSceneGraph()->setLevel(0);
      expectPlainAnswers("level 0");
    });
  }
}
