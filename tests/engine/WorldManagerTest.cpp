/*
 * Drives the world singleton with probe objects that record the events they receive, then checks
 * moves, collisions, screen exits, deletions, level changes and the view. Test bodies run as
 * lambdas inside a harness call, and all but the view conversion test start the game first. Probes
 * are made with a bare new and belong to the world from then on, while sprites stay with a
 * unique_ptr in the test. Moves and view changes show their result as soon as the call returns;
 * deletions and level changes are requests that take effect during a frame's update, so those
 * tests run a frame before checking.
 */
#include "engine/WorldManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EventCleanedUp.h"
#include "engine/EventCollision.h"
#include "engine/GameManager.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/ViewObject.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

namespace {

WorldManager& world() {
  return WorldManager::getInstance();
}

// Returns a pointer the caller must not delete, because the world deletes its objects itself.
// Solidness is set just when it differs from the default argument, so the helper relies on a new
// Probe being blocking already.
Probe* probeAt(int x, int y, Solidness solidness = SOLID_BLOCKING) {
  Probe* probe = new Probe;
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), 1, 1));  // a box of its own cell: points never collide
  if (solidness != SOLID_BLOCKING) {
    probe->setSolidness(solidness);
  }
  return probe;
}

// Sprites belong to whoever made them, not to the objects showing them.
std::unique_ptr<Sprite> block(int width, int height, char ch) {
  auto sprite = std::make_unique<Sprite>(1);
  sprite->setWidth(width);
  sprite->setHeight(height);
  // The cast makes the multiplication happen in size_t rather than int. A 5 by 3 block gets a
  // string of 15 equal characters.
  sprite->addFrame(Frame(width, height, std::string(static_cast<size_t>(width) * height, ch)));
  return sprite;
}

}  // namespace

TEST(WorldManager, BlockingObjectsRefuseTheMoveAndBothHearOfIt) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Probe* mover = probeAt(10, 10);
    Probe* wall = probeAt(11, 10);
    // Collects the first object named by the event in both handlers. Two entries equal to the
    // mover show that the wall is also told who was moving, instead of seeing itself listed first.
    std::vector<Object*> firsts;
    for (Probe* probe : {mover, wall}) {
      probe->react = [&firsts](Event* event) {
        if (event->getType() == "__collision__") {
          firsts.push_back(static_cast<EventCollision*>(event)->getObject1());
          // The event carries the contested cell, column 11, and not column 10 where the mover
          // still stands.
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
  runInMemory([](MemoryConsole&) {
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
    // Stricter than a collision count: no event of any type may have reached the ghost. That works
    // because no frame has run, so no step events can be in the list.
    EXPECT_TRUE(ghost->seen.empty());
    EXPECT_TRUE(rock->seen.empty());

    // Into two blocking objects at once: both get their events, then the move is refused.
    Probe* runner = probeAt(30, 5);
    Probe* left = probeAt(31, 5);
    // Shares a cell with the probe above. The counts of 1 below show that placing an object with
    // setPosition raises no collision, unlike moveObject.
    Probe* twin = probeAt(31, 5);
    EXPECT_EQ(world().moveObject(runner, Position(31, 5)), -1);
    // One event per obstacle, so the search must not stop at the first blocking object it finds.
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
    // The gate is still blocking, so 0 depends on the mover's solidness being read after its
    // handler has run. A value saved before the events went out would refuse this move.
    EXPECT_EQ(world().moveObject(yielding, Position(41, 5)), 0);
    EXPECT_EQ(gate->count("__collision__"), 1);
  });
}

TEST(WorldManager, CollisionSearchUsesTheBoxAtTheTarget) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Probe* wide = probeAt(0, 0);
    const std::unique_ptr<Sprite> picture = block(5, 3, '#');
    wide->setSprite(picture.get());  // centred: columns -2..2, rows -1..1 around it
    // At the target (10, 10) the wide box spans columns 8 to 12 and rows 9 to 11, so this probe
    // sits on its top left corner cell and the next one lies just past the opposite corner.
    // Searching around the current position (0, 0) would find neither.
    Probe* inside = probeAt(8, 9);
    Probe* outside = probeAt(13, 12);
    const ObjectList hits = world().isCollision(wide, Position(10, 10));
    EXPECT_TRUE(hits.contains(inside));
    EXPECT_FALSE(hits.contains(outside));
    EXPECT_FALSE(hits.contains(wide));
    EXPECT_EQ(hits.getCount(), 1);
  });
}

TEST(WorldManager, OutOfScreenLines) {
  // The event marks the crossing of a line, not the state of being outside. Going from -1 to -2 or
  // from 85 to 86 starts beyond the line and stays silent.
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
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      // Probes from earlier cases stay in the world, and being non-solid keeps them from blocking
      // or colliding with later ones.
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
    const std::unique_ptr<Sprite> walkerPicture = block(1, 1, 'W');
    walker->setSprite(walkerPicture.get());
    Probe* marker = new Probe("marker");
    marker->setSolidness(NOT_SOLID);
    marker->registerInterest("__step__");
    // Switches the scene graph directly, so the change is immediate and the next probe is filed
    // under level 2. It has to go back to 1 before the frame; world().setLevel would merely queue
    // the change.
    world().getSceneGraph()->setLevel(2);
    Probe* next = probeAt(30, 3, NOT_SOLID);
    const std::unique_ptr<Sprite> nextPicture = block(1, 1, 'N');
    next->setSprite(nextPicture.get());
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
    EXPECT_FALSE(world().getAllObjects().contains(walker));
    // The frame was drawn with the new level: its object shows, the walker never did.
    terminal.sync();
    EXPECT_EQ(terminal.cell(30, 3).ch, 'N');
    // Searches the whole row, because the walker may have left column 5 before it was deleted.
    EXPECT_EQ(terminal.row(5).find('W'), std::string::npos);
  });
}

// A level asked for on "__cleanedup__" is the one the same frame draws, and the objects
// deleted in that update are gone by then: the game hands over to its next level there.
TEST(WorldManager, CleanedUpComesBetweenTheDeletionsAndTheLevelChange) {
  runScenario([](Terminal& terminal) {
    startGame();
    Probe* doomed = probeAt(5, 5, NOT_SOLID);
    Probe* listener = new Probe("listener");
    listener->setSolidness(NOT_SOLID);
    listener->registerInterest(CLEANED_UP_EVENT);
    world().getSceneGraph()->setLevel(2);
    Probe* next = probeAt(30, 3, NOT_SOLID);
    const std::unique_ptr<Sprite> nextPicture = block(1, 1, 'N');
    next->setSprite(nextPicture.get());
    world().getSceneGraph()->setLevel(1);
    world().markForDelete(doomed);
    // The checks inside the handler are skipped if the event never arrives, so this flag keeps the
    // test from passing without them.
    bool heard = false;
    listener->react = [&](Event* event) {
      if (event->getType() != CLEANED_UP_EVENT) {
        return;
      }
      heard = true;
      EXPECT_FALSE(world().getAllObjects().contains(doomed));
      EXPECT_EQ(world().getLevel(), 1);
      EXPECT_EQ(world().setLevel(2), 0);
    };
    GameManager::getInstance().runFrame();
    EXPECT_TRUE(heard);
    EXPECT_EQ(world().getLevel(), 2);
    terminal.sync();
    EXPECT_EQ(terminal.cell(30, 3).ch, 'N');
  });
}

TEST(WorldManager, MarkedDuringTheStepIsStillMovedOnce) {
  runInMemory([](MemoryConsole&) {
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
      // The captured pointer doubles as a flag. It is cleared after the first mark, so the second
      // frame's step does not hand a deleted object to the world.
      if (walker != nullptr) {
        world().markForDelete(walker);
        walker = nullptr;
      }
    };
    GameManager::getInstance().runFrame();
    EXPECT_EQ(outs, 1);  // it moved, crossing the edge, before it was deleted
    EXPECT_EQ(world().getAllObjects().getCount(), 1);
    // A refused level must leave no request behind: the frame below still ends on level 1.
    EXPECT_EQ(world().setLevel(21), -1);
    EXPECT_EQ(world().setLevel(0), 0);
    GameManager::getInstance().runFrame();
    EXPECT_EQ(world().getLevel(), 1);  // 0 means no change
  });
}

TEST(WorldManager, ViewFollowsAnObjectWithinTheBoundary) {
  runInMemory([](MemoryConsole&) {
    startGame();
    world().setBoundary(Box(Position(0, 0), 200, 100));
    world().setView(Box(Position(0, 0), 79, 23));
    Probe* hero = probeAt(100, 50, NOT_SOLID);
    EXPECT_EQ(world().setViewFollowing(hero), 0);
    // Integer halves: 100 - 39 gives column 61, and the next line gives row 50 - 11 = 39. The view
    // is centred by setViewFollowing itself, before the hero moves.
    EXPECT_EQ(world().getView().getCorner().getX(), 100 - 79 / 2);
    EXPECT_EQ(world().getView().getCorner().getY(), 50 - 23 / 2);
    world().moveObject(hero, Position(195, 99));
    // Centring on column 195 would put the corner at 156, but a view 79 wide inside a boundary of
    // 200 can start no further right than 121. Rows are held the same way, at 77 instead of 88.
    EXPECT_EQ(world().getView().getCorner().getX(), 200 - 79);
    EXPECT_EQ(world().getView().getCorner().getY(), 100 - 23);
    world().moveObject(hero, Position(3, 2));
    // Centring would give -36 and -9, so both are held at the boundary's corner.
    EXPECT_EQ(world().getView().getCorner().getX(), 0);
    EXPECT_EQ(world().getView().getCorner().getY(), 0);

    world().getSceneGraph()->setLevel(3);
    EXPECT_EQ(world().setViewFollowing(hero), -1);  // not in the current level
    world().getSceneGraph()->setLevel(1);
    // Null is accepted and ends the following. Had it gone on, the move to column 150 would have
    // shifted the corner to 111.
    EXPECT_EQ(world().setViewFollowing(nullptr), 0);
    world().moveObject(hero, Position(150, 80));
    EXPECT_EQ(world().getView().getCorner().getX(), 0);
  });
}

TEST(WorldManager, ViewConversionFollowsTheViewCorner) {
  // No game is started here, since the conversion needs just the view set on the next line. World
  // (12, 7) minus the corner (10, 5) is screen (2, 2), and adding the corner leads back.
  runIsolated([] {
    world().setView(Box(Position(10, 5), 20, 10));
    const Position screen = worldToView(Position(12, 7));
    EXPECT_EQ(screen.getX(), 2);
    EXPECT_EQ(screen.getY(), 2);
    const Position cell = viewToWorld(Position(2, 2));
    EXPECT_EQ(cell.getX(), 12);
    EXPECT_EQ(cell.getY(), 7);
  });
}

TEST(WorldManager, StartUpSetsBoundaryAndViewOneLessThanTheScreen) {
  runInMemory([](MemoryConsole&) {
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
  runInMemory([](MemoryConsole&) {
    startGame();
    // Static because a local struct's member functions cannot use the enclosing function's
    // automatic variables.
    static int destroyed = 0;
    struct Counted : Probe {
      ~Counted() override { destroyed++; }
    };
    // No pointer is kept: constructing the object is enough to enter it in the world, which is how
    // shutDown can find and delete it.
    new Counted;
    (new Counted)->setPersistence(true);
    world().getSceneGraph()->setLevel(4);
    new Counted;  // another level's object, current at shut-down
    world().getSceneGraph()->setLevel(1);
    world().shutDown();
    // Counts the plain level 1 object and the persistent one. The object made under level 4 is not
    // among them, because level 1 is current again when shutDown runs.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(world().getAllObjects().isEmpty());
  });
}
