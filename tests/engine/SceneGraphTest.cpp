/*
 * Checks which objects the scene graph lists for the current level, and in what order. Each test
 * makes objects inside runIsolated, changes them through their own setters or switches level on
 * the graph, then compares the graph's lists with the expected pointers. Nothing is registered by
 * hand: constructing an Object is enough to put it in the lists. The current level is shared
 * state, so the order of setLevel calls and object creation decides what each expectation sees.
 */
#include "engine/SceneGraph.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/WorldManager.h"
#include "tests/support/Scenario.h"

namespace {

// Flattens a list into a vector so that one comparison covers membership, order and duplicates
// alike.
std::vector<Object*> items(const ObjectList& list) {
  std::vector<Object*> result;
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    result.push_back(walk.currentObject());
  }
  return result;
}

SceneGraph& graph() {
  return *WorldManager::getInstance().getSceneGraph();
}

}  // namespace

TEST(SceneGraph, ObjectsAreSeenOnlyWhileTheirLevelIsCurrent) {
  runIsolated([] {
    Object* one = new Object;  // made while level 1 is current
    EXPECT_EQ(items(graph().allObjects()), std::vector<Object*>{one});
    EXPECT_EQ(graph().setLevel(2), 0);
    Object* two = new Object;
    EXPECT_EQ(items(graph().allObjects()), std::vector<Object*>{two});
    // A new object counts as solid without any call to setSolidness.
    EXPECT_TRUE(graph().solidObjects().isEmpty() == false);
    EXPECT_EQ(items(graph().visibleObjects(0)), std::vector<Object*>{two});
    graph().setLevel(1);
    EXPECT_EQ(items(graph().allObjects()), std::vector<Object*>{one});
    EXPECT_EQ(items(graph().solidObjects()), std::vector<Object*>{one});
    EXPECT_EQ(items(graph().visibleObjects(0)), std::vector<Object*>{one});
  });
}

TEST(SceneGraph, PersistentObjectsComeFirstInEveryLevel) {
  runIsolated([] {
    Object* local = new Object;
    Object* everywhere = new Object;
    everywhere->setAltitude(2);
    EXPECT_EQ(everywhere->setPersistence(true), 0);
    // Creation order would give {local, everywhere}; persistent objects are listed ahead of the
    // level's own, which swaps them.
    EXPECT_EQ(items(graph().allObjects()), (std::vector<Object*>{everywhere, local}));
    EXPECT_EQ(items(graph().solidObjects()), (std::vector<Object*>{everywhere, local}));
    EXPECT_EQ(items(graph().visibleObjects(2)), std::vector<Object*>{everywhere});
    graph().setLevel(5);
    EXPECT_EQ(items(graph().allObjects()), std::vector<Object*>{everywhere});
    EXPECT_EQ(items(graph().visibleObjects(2)), std::vector<Object*>{everywhere});

    // Level 0 is the persistent slot itself: its objects are listed twice.
    graph().setLevel(0);
    // The lists join slot 0 and the current level's slot; here both are the same slot, so one
    // object appears twice.
    EXPECT_EQ(items(graph().allObjects()), (std::vector<Object*>{everywhere, everywhere}));

    // Back to a level of its own, it is appended to the current level's lists.
    graph().setLevel(1);
    EXPECT_EQ(everywhere->setPersistence(false), 0);
    EXPECT_EQ(items(graph().allObjects()), (std::vector<Object*>{local, everywhere}));
    // An empty level 5 shows that the object really left the persistent slot and was not merely
    // added to level 1.
    graph().setLevel(5);
    EXPECT_TRUE(graph().allObjects().isEmpty());
  });
}

TEST(SceneGraph, LevelsAltitudesAndSolidnessMoveObjectsBetweenLists) {
  runIsolated([] {
    // Levels 0 to 20 are accepted; a refused one returns -1 and leaves the current level at 1.
    EXPECT_EQ(graph().setLevel(21), -1);
    EXPECT_EQ(graph().setLevel(-1), -1);
    EXPECT_EQ(graph().getLevel(), 1);
    EXPECT_EQ(graph().setLevel(20), 0);
    EXPECT_EQ(graph().getLevel(), 20);
    graph().setLevel(1);

    Object* a = new Object;
    Object* b = new Object;
    // The refused call must leave the object untouched: still at altitude 0 and still in that
    // altitude's list.
    EXPECT_EQ(graph().updateAltitude(a, 5), -1);
    EXPECT_EQ(a->getAltitude(), 0);
    EXPECT_EQ(items(graph().visibleObjects(0)), (std::vector<Object*>{a, b}));
    a->setAltitude(3);
    EXPECT_EQ(items(graph().visibleObjects(0)), std::vector<Object*>{b});
    EXPECT_EQ(items(graph().visibleObjects(3)), std::vector<Object*>{a});
    EXPECT_TRUE(graph().visibleObjects(7).isEmpty());

    a->setSolidness(NOT_SOLID);
    EXPECT_EQ(items(graph().solidObjects()), std::vector<Object*>{b});
    a->setSolidness(SOLID_NONBLOCKING);
    // Turning solid again appends, so a now follows b although it was made first.
    EXPECT_EQ(items(graph().solidObjects()), (std::vector<Object*>{b, a}));
    a->setSolidness(SOLID_BLOCKING);  // solid to solid: stays once
    EXPECT_EQ(items(graph().solidObjects()), (std::vector<Object*>{b, a}));
  });
}

TEST(SceneGraph, ObjectOfAnotherLevelLeavesItsOwnSlot) {
  runIsolated([] {
    // Made on level 1 and deleted while level 2 is current: it must not stay behind in
    // level 1's lists, where the next visit to level 1 would meet a deleted object.
    Object* stray = new Object;
    stray->setAltitude(2);
    graph().setLevel(2);
    // Both changes happen while level 2 is current, yet they must edit the lists of level 1, where
    // the object lives.
    stray->setAltitude(1);
    stray->setSolidness(NOT_SOLID);
    delete stray;
    graph().setLevel(1);
    EXPECT_TRUE(graph().allObjects().isEmpty());
    EXPECT_TRUE(graph().solidObjects().isEmpty());
    // The object has been at altitudes 0, 2 and 1, so an entry left behind by either move would
    // show up here.
    for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++) {
      EXPECT_TRUE(graph().visibleObjects(altitude).isEmpty()) << altitude;
    }
  });
}
