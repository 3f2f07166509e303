#include "engine/ObjectList.h"

#include <algorithm>
#include <new>

namespace {

// Block sizes run 16, 32, 64 ... 4096 slots, then MAX_OBJECTS.
const int SMALLEST_BLOCK = 16;
const int BLOCK_SIZES = 10;

int blockSlots(int size) {
  return std::min(SMALLEST_BLOCK << size, MAX_OBJECTS);
}

// The smallest block size with at least `needed` slots; `needed` is at most MAX_OBJECTS.
int blockSizeFor(int needed) {
  int size = 0;
  while (blockSlots(size) < needed) {
    size++;
  }
  return size;
}

// Blocks given back, kept for the next list that wants one of their size: a frame's lists come
// and go a few at a time, so a few spare blocks of each size are enough, and more are freed.
// Plain arrays: they need no constructor, so the managers' lists can give their blocks back
// while the program ends, in whatever order the managers go.
const int SPARE_BLOCKS = 32;
Object** spareBlocks[BLOCK_SIZES][SPARE_BLOCKS];
int spareCount[BLOCK_SIZES];

Object** takeBlock(int size) {
  if (spareCount[size] > 0) {
    spareCount[size]--;
    return spareBlocks[size][spareCount[size]];
  }
  return new (std::nothrow) Object*[blockSlots(size)];
}

void giveBack(Object** block, int capacity) {
  const int size = blockSizeFor(capacity);
  if (spareCount[size] < SPARE_BLOCKS) {
    spareBlocks[size][spareCount[size]] = block;
    spareCount[size]++;
  } else {
    delete[] block;
  }
}

}  // namespace

// The slots at and beyond count are never read.
ObjectList::ObjectList() : count(0), capacity(0), items(nullptr) {}

ObjectList::ObjectList(const ObjectList& other) : ObjectList() {
  if (other.count > 0 && makeRoom(other.count)) {
    std::copy(other.items, other.items + other.count, items);
    count = other.count;
  }
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  if (this == &other) {
    return *this;
  }
  count = 0;
  if (other.count > 0 && makeRoom(other.count)) {
    std::copy(other.items, other.items + other.count, items);
    count = other.count;
  }
  return *this;
}

ObjectList::ObjectList(ObjectList&& other) noexcept
    : count(other.count), capacity(other.capacity), items(other.items) {
  other.count = 0;
  other.capacity = 0;
  other.items = nullptr;
}

ObjectList& ObjectList::operator=(ObjectList&& other) noexcept {
  if (this != &other) {
    release();
    count = other.count;
    capacity = other.capacity;
    items = other.items;
    other.count = 0;
    other.capacity = 0;
    other.items = nullptr;
  }
  return *this;
}

ObjectList::~ObjectList() {
  release();
}

void ObjectList::release() {
  if (items != nullptr) {
    giveBack(items, capacity);
  }
  count = 0;
  capacity = 0;
  items = nullptr;
}

bool ObjectList::makeRoom(int needed) {
  if (needed <= capacity) {
    return true;
  }
  const int size = blockSizeFor(needed);
  Object** block = takeBlock(size);
  if (block == nullptr) {
    return false;
  }
  std::copy(items, items + count, block);
  if (items != nullptr) {
    giveBack(items, capacity);
  }
  items = block;
  capacity = blockSlots(size);
  return true;
}

ObjectListIterator ObjectList::createIterator() const {
  return ObjectListIterator(this);
}

int ObjectList::insert(Object* object) {
  if (count == MAX_OBJECTS || !makeRoom(count + 1)) {
    return -1;
  }
  items[count] = object;
  count++;
  return 0;
}

int ObjectList::remove(Object* object) {
  for (int i = 0; i < count; i++) {
    if (items[i] == object) {
      std::copy(items + i + 1, items + count, items + i);
      count--;
      items[count] = nullptr;
      return 0;
    }
  }
  return -1;
}

void ObjectList::clear() {
  std::fill(items, items + count, nullptr);
  count = 0;
}

int ObjectList::getCount() const {
  return count;
}

bool ObjectList::isEmpty() const {
  return count == 0;
}

bool ObjectList::isFull() const {
  return count == MAX_OBJECTS;
}
