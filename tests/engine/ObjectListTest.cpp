#include "engine/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace {

// Lists only hold pointers; these stand in for objects and are never dereferenced.
Object* fake(int n) {
  return reinterpret_cast<Object*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

std::vector<Object*> items(const ObjectList& list) {
  std::vector<Object*> result;
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    result.push_back(walk.currentObject());
  }
  return result;
}

}  // namespace

TEST(ObjectList, HoldsExactlyMaxObjectsPointers) {
  auto list = std::make_unique<ObjectList>();
  for (int i = 0; i < MAX_OBJECTS - 1; i++) {
    ASSERT_EQ(list->insert(fake(i)), 0);
  }
  EXPECT_FALSE(list->isFull());
  EXPECT_EQ(list->insert(fake(MAX_OBJECTS)), 0);  // the 5000th still fits
  EXPECT_TRUE(list->isFull());
  EXPECT_EQ(list->insert(fake(1)), -1);
  EXPECT_EQ(list->getCount(), MAX_OBJECTS);
  EXPECT_EQ(items(*list).back(), fake(MAX_OBJECTS));
}

TEST(ObjectList, RemovesFirstOccurrenceAndClosesTheGap) {
  ObjectList list;
  list.insert(fake(1));
  list.insert(fake(2));
  list.insert(fake(3));
  list.insert(fake(2));
  EXPECT_EQ(list.remove(fake(2)), 0);
  EXPECT_EQ(items(list), (std::vector<Object*>{fake(1), fake(3), fake(2)}));
  EXPECT_EQ(list.remove(fake(2)), 0);
  EXPECT_EQ(items(list), (std::vector<Object*>{fake(1), fake(3)}));
  EXPECT_EQ(list.remove(fake(2)), -1);
  EXPECT_EQ(list.remove(fake(9)), -1);
  EXPECT_EQ(list.getCount(), 2);

  ObjectList empty;
  EXPECT_EQ(empty.remove(fake(1)), -1);
  EXPECT_TRUE(empty.isEmpty());
}

TEST(ObjectList, ContainsWhatItHoldsUntilItIsRemoved) {
  ObjectList list;
  EXPECT_FALSE(list.contains(fake(1)));  // no block yet
  list.insert(fake(1));
  list.insert(fake(2));
  list.insert(fake(1));
  EXPECT_TRUE(list.contains(fake(1)));
  EXPECT_TRUE(list.contains(fake(2)));
  EXPECT_FALSE(list.contains(fake(3)));
  list.remove(fake(1));
  EXPECT_TRUE(list.contains(fake(1)));  // the second copy is still there
  list.remove(fake(1));
  EXPECT_FALSE(list.contains(fake(1)));
  list.remove(fake(2));
  list.insert(fake(4));
  EXPECT_FALSE(list.contains(fake(2)));  // a slot beyond the count is never looked at
  list.clear();
  EXPECT_FALSE(list.contains(fake(4)));
}

TEST(ObjectList, CopyIsAnIndependentSnapshot) {
  ObjectList source;
  source.insert(fake(1));
  source.insert(fake(2));
  ObjectList copy = source;
  source.remove(fake(1));
  source.insert(fake(3));
  source.clear();
  EXPECT_TRUE(source.isEmpty());
  EXPECT_EQ(items(copy), (std::vector<Object*>{fake(1), fake(2)}));

  ObjectList assigned;
  assigned.insert(fake(7));
  assigned.insert(fake(8));
  assigned.insert(fake(9));
  assigned = copy;
  EXPECT_EQ(items(assigned), (std::vector<Object*>{fake(1), fake(2)}));
}

TEST(ObjectList, IteratorSeesTheLiveList) {
  ObjectList list;
  ObjectListIterator walk = list.createIterator();
  EXPECT_TRUE(walk.isDone());

  list.insert(fake(1));
  list.insert(fake(2));
  std::vector<Object*> visited;
  for (walk.first(); !walk.isDone(); walk.next()) {
    visited.push_back(walk.currentObject());
    if (visited.size() == 1) {
      list.insert(fake(3));  // appended during the walk: still visited
    }
  }
  EXPECT_EQ(visited, (std::vector<Object*>{fake(1), fake(2), fake(3)}));

  walk.first();
  ASSERT_FALSE(walk.isDone());
  EXPECT_EQ(walk.currentObject(), fake(1));
}

namespace {

// A list of the first `count` fakes, in order.
ObjectList filled(int count) {
  ObjectList list;
  for (int i = 0; i < count; i++) {
    list.insert(fake(i));
  }
  return list;
}

std::vector<Object*> fakes(int count) {
  return items(filled(count));
}

// Counts of pointers from none to a full list.
const int COUNTS[] = {0, 1, 2, 130, MAX_OBJECTS - 1, MAX_OBJECTS};

}  // namespace

// Every list held its 5,000 slots inline, 40 KB, and the engine returns lists by value: one
// frame of the world's update held about 80 KB of stack, and the game crashed on a 160 KB stack
// as it entered the skull boss's level. A list is now a count and a pointer to its slots.
TEST(ObjectList, IsAFewBytesHoweverManyItHolds) {
  EXPECT_LE(sizeof(ObjectList), 4 * sizeof(void*));
}

TEST(ObjectList, CopiesAndMovesKeepEveryPointerInOrderAtEveryCount) {
  for (int count : COUNTS) {
    SCOPED_TRACE(count);
    const ObjectList source = filled(count);
    const std::vector<Object*> expected = fakes(count);
    ASSERT_EQ(items(source), expected);

    ObjectList copy(source);
    EXPECT_EQ(items(copy), expected);
    copy.clear();
    EXPECT_EQ(items(source), expected);
    // Assigned over lists that hold fewer, as many and more than the source.
    for (int before : {0, 20, MAX_OBJECTS}) {
      ObjectList assigned = filled(before);
      assigned = source;
      EXPECT_EQ(items(assigned), expected) << "over " << before;
      EXPECT_EQ(assigned.isFull(), count == MAX_OBJECTS);
    }

    ObjectList taken = filled(count);
    ObjectList moved(std::move(taken));
    EXPECT_EQ(items(moved), expected);
    ObjectList movedOver = filled(30);
    movedOver = std::move(moved);
    EXPECT_EQ(items(movedOver), expected);
    // What is left of a moved list is an empty list like any other.
    // NOLINTNEXTLINE(bugprone-use-after-move): the list left behind is what is tested
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(taken.insert(fake(7)), 0);
    EXPECT_EQ(items(taken), (std::vector<Object*>{fake(7)}));

    // A list grown by one, and one emptied, go on as lists.
    ObjectList grown = source;
    const int added = grown.insert(fake(count));
    EXPECT_EQ(added, count == MAX_OBJECTS ? -1 : 0);
    EXPECT_EQ(grown.getCount(), std::min(count + 1, MAX_OBJECTS));
    grown.clear();
    EXPECT_TRUE(grown.isEmpty());
    EXPECT_EQ(grown.insert(fake(3)), 0);
    EXPECT_EQ(items(grown), (std::vector<Object*>{fake(3)}));
  }
}

TEST(ObjectList, ListsMadeAndDroppedReuseTheirSlots) {
  // The lists a frame makes and drops (the world's copies, every query's answer) take the
  // slots earlier ones gave back: once a frame's work has been done once, doing it again
  // allocates no memory.
  std::vector<ObjectList> sources;
  for (int count : COUNTS) {
    sources.push_back(filled(count));
  }
  const auto frameOfLists = [&sources] {
    for (const ObjectList& source : sources) {
      ObjectList copy = source;
      copy.insert(fake(1));
      ObjectList grown;
      for (int i = 0; i < source.getCount(); i++) {
        grown.insert(fake(i));
      }
    }
  };
  frameOfLists();
  AllocationCounter counter;
  for (int round = 0; round < 3; round++) {
    frameOfLists();
  }
  EXPECT_EQ(counter.count(), 0);
}

// Two slips went unseen: the spare blocks at their cap (the block given back when the pool is
// full must be freed, and the pool holds exactly its 32), and a list that can have no block
// (insert must answer -1, and nothing may throw).
TEST(ObjectList, SpareBlocksStopAtTheirCapAndAListWithNoBlockRefusesWithoutThrowing) {
  const int cap = 32;
  std::vector<ObjectList> emptied;
  std::vector<ObjectList> held;
  emptied.reserve(200);
  held.reserve(200);
  AllocationCounter counter;
  // With no memory to be had, only the spare blocks serve: take every one there is.
  counter.failAllocations(true);
  for (int i = 0; i < 100; i++) {
    ObjectList list;
    if (list.insert(fake(1)) != 0) {
      break;
    }
    emptied.push_back(std::move(list));
  }
  counter.failAllocations(false);
  EXPECT_LE(emptied.size(), static_cast<size_t>(cap));
  // Now forty lists take a block each, from memory, and give them back: the pool keeps its cap
  // of them and frees the rest.
  for (int i = 0; i < cap + 8; i++) {
    held.emplace_back();
    ASSERT_EQ(held.back().insert(fake(i)), 0);
  }
  const long deletedBefore = counter.arraysDeleted();
  held.clear();
  EXPECT_EQ(counter.arraysDeleted() - deletedBefore, 8);
  // Without memory again, exactly the kept blocks serve; the next list is refused.
  counter.failAllocations(true);
  int served = 0;
  for (int i = 0; i < cap + 1; i++) {
    held.emplace_back();
    if (held.back().insert(fake(i)) == 0) {
      served++;
    }
  }
  ObjectList refused;
  const int refusal = refused.insert(fake(1));
  const ObjectList copy = held.front();  // a copy that gets no block is empty
  // Checked with memory again: a failed check needs some to say what failed.
  counter.failAllocations(false);
  EXPECT_EQ(served, cap);
  EXPECT_EQ(refusal, -1);
  EXPECT_TRUE(refused.isEmpty());
  EXPECT_TRUE(copy.isEmpty());
  held.clear();
  emptied.clear();
}
