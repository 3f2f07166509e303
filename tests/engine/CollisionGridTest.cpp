#include "engine/CollisionGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Box.h"
#include "engine/EventCollision.h"
#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

// The pictures the objects change to, kept here: sprites belong to whoever made them, not to
// the objects showing them.
class Pictures {
 public:
  // A picture of the size, made the first time it is asked for.
  Sprite* of(int width, int height) {
    for (const std::unique_ptr<Sprite>& kept : made) {
      if (kept->getWidth() == width && kept->getHeight() == height) {
        return kept.get();
      }
    }
    auto sprite = std::make_unique<Sprite>(1);
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->addFrame(Frame(width, height, std::string(static_cast<size_t>(width) * height, 'x')));
    made.push_back(std::move(sprite));
    return made.back().get();
  }

 private:
  std::vector<std::unique_ptr<Sprite>> made;
};

std::vector<Object*> itemsOf(const ObjectList& list) {
  std::vector<Object*> result;
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    result.push_back(walk.currentObject());
  }
  return result;
}

Probe* cellAt(int x, int y) {
  Probe* probe = new Probe;
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), 1, 1));
  return probe;
}

}  // namespace

// The grid on its own, told of each change as the scene graph tells it: an object filed in many
// squares is found once, the first list's objects come before the second's whatever the squares,
// and appends, moves, removals and refiling are followed.
TEST(CollisionGrid, FindsEachObjectOnceInTheOrderOfTheLists) {
  runInMemory([](MemoryConsole&) {
    startGame(1);
    auto grid = std::make_unique<CollisionGrid>();
    ObjectList first;
    ObjectList second;
    // Covering columns -10 to 10 and rows -3 to 3: squares -3 to 2 across, -1 to 0 down.
    Probe* wide = cellAt(0, 0);
    wide->setBox(Box(Position(-10, -3), 21, 7));
    first.insert(wide);
    Probe* small = cellAt(1, 1);
    Probe* early = cellAt(2, 0);
    second.insert(small);
    second.insert(early);
    const Box near(Position(0, 0), 3, 2);  // columns 0 to 2, rows 0 and 1
    const std::vector<Object*> filed = {wide, small, early};
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, near, first, second)), filed);
    EXPECT_EQ(itemsOf(grid->meeting(small, near, first, second)),
              (std::vector<Object*>{wide, early}));

    Probe* later = cellAt(1, 0);
    second.insert(later);
    grid->append(later);
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, near, first, second)),
              (std::vector<Object*>{wide, small, early, later}));

    // Off into a square of its own, left of and above the origin.
    const Position away(-30, -13);
    grid->move(early, getWorldBox(early), Box(away, 1, 1));
    early->setPosition(away);
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, near, first, second)),
              (std::vector<Object*>{wide, small, later}));
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, Box(away, 1, 1), first, second)),
              (std::vector<Object*>{early}));

    grid->remove(small);
    second.remove(small);
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, near, first, second)),
              (std::vector<Object*>{wide, later}));

    // Moved behind the grid's back, then refiled from the lists.
    later->setPosition(Position(40, 20));
    grid->refile();
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, Box(Position(40, 20), 1, 1), first, second)),
              (std::vector<Object*>{later}));

    // A box too wide to look up, and one list given twice, get the plain search's answers.
    const Box everywhere(Position(-1000, -1000), 3000, 3000);
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, everywhere, first, second)),
              (std::vector<Object*>{wide, early, later}));
    EXPECT_EQ(itemsOf(grid->meeting(nullptr, everywhere, second, second)),
              (std::vector<Object*>{early, later, early, later}));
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

// The grid as the world uses it: every change a game makes to its objects, told to the grid by
// the scene graph, leaves the world's collision search answering as the plain search does.
TEST(CollisionGrid, TheWorldsSearchAnswersAsThePlainSearchDoes) {
  struct Change {
    const char* name;
    void (*apply)(Probe* probe, bool huge, Pictures& pictures);
  };
  const Change changes[] = {
      {"place", [](Probe* probe, bool, Pictures&) { probe->setPosition(anyPlace()); }},
      {"box", [](Probe* probe, bool huge, Pictures&) { probe->setBox(anyBox(huge)); }},
      {"centring", [](Probe* probe, bool, Pictures&) { probe->setCentered(!probe->isCentered()); }},
      {"sprite",
       [](Probe* probe, bool, Pictures& pictures) {
         probe->setSprite(pictures.of(1 + below(5), 1 + below(3)));
       }},
      {"solidness", [](Probe* probe, bool, Pictures&) { probe->setSolidness(anySolidness()); }},
      {"persistence",
       [](Probe* probe, bool, Pictures&) { probe->setPersistence(!probe->isPersistent()); }},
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
    runInMemory([&shape, &changes](MemoryConsole&) {
      Pictures pictures;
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
            change.apply(made[i], shape.huge, pictures);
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
