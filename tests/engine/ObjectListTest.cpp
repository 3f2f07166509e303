#include "engine/ObjectList.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <new>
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

namespace {

// Pages of [memory, memory + bytes) that are resident: touched since they were mapped.
template <typename T>
int residentPages(const T* memory) {
  const long page = sysconf(_SC_PAGESIZE);
  const size_t pages = (sizeof(T) + page - 1) / page;
  std::vector<unsigned char> flags(pages);
  mincore(const_cast<T*>(memory), sizeof(T), flags.data());
  int resident = 0;
  for (unsigned char flag : flags) {
    resident += flag & 1;
  }
  return resident;
}

// Fresh, untouched memory for one T, page-aligned.
template <typename T>
void* untouched() {
  void* memory =
      mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(memory, MAP_FAILED);
  return memory;
}

}  // namespace

TEST(ObjectList, TouchesOnlyTheSlotsInUse) {
  // A list is 5000 slots; the engine holds hundreds of them, so a list that is made, filled a
  // little and copied must leave the pages of its unused slots alone.
  ObjectList* list = new (untouched<ObjectList>()) ObjectList();
  for (int i = 0; i < 10; i++) {
    list->insert(fake(i));
  }
  ObjectList* copy = new (untouched<ObjectList>()) ObjectList(*list);
  ObjectList* assigned = new (untouched<ObjectList>()) ObjectList();
  *assigned = *list;
  list->clear();
  EXPECT_LE(residentPages(list), 1);
  EXPECT_LE(residentPages(copy), 1);
  EXPECT_LE(residentPages(assigned), 1);
  EXPECT_EQ(items(*copy).size(), 10u);
  EXPECT_GE(sizeof(ObjectList) / sysconf(_SC_PAGESIZE), 9u);
}
