#include "engine/ObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
