#include "engine/ObjectList.h"

#include <algorithm>
#include <new>

namespace {

// Blocks given back, kept for the next lists: a frame's lists come and go a few at a time, so a
// few spare blocks are enough, and more are freed. Plain arrays: they need no constructor, so
// the managers' lists can give their blocks back while the program ends, in whatever order the
// managers go.
const int SPARE_BLOCKS = 32;
Object** spareBlocks[SPARE_BLOCKS];
int spareCount = 0;

Object** takeBlock() {
  if (spareCount > 0) {
    spareCount--;
    return spareBlocks[spareCount];
  }
  return new (std::nothrow) Object*[MAX_OBJECTS];
}

void giveBack(Object** block) {
  if (spareCount < SPARE_BLOCKS) {
    spareBlocks[spareCount] = block;
    spareCount++;
  } else {
    delete[] block;
  }
}

}  // namespace

// The slots at and beyond count are never read.
ObjectList::ObjectList() : count(0), items(nullptr) {}

ObjectList::ObjectList(const ObjectList& other) : ObjectList() {
  *this = other;
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  if (this == &other) {
    return *this;
  }
  count = 0;
  if (other.count > 0 && haveBlock()) {
    std::copy(other.items, other.items + other.count, items);
    count = other.count;
  }
  return *this;
}

ObjectList::ObjectList(ObjectList&& other) noexcept : count(other.count), items(other.items) {
  other.count = 0;
  other.items = nullptr;
}

ObjectList& ObjectList::operator=(ObjectList&& other) noexcept {
  if (this != &other) {
    release();
    count = other.count;
    items = other.items;
    other.count = 0;
    other.items = nullptr;
  }
  return *this;
}

ObjectList::~ObjectList() {
  release();
}

void ObjectList::release() {
  if (items != nullptr) {
    giveBack(items);
  }
  count = 0;
  items = nullptr;
}

bool ObjectList::haveBlock() {
  if (items == nullptr) {
    items = takeBlock();
  }
  return items != nullptr;
}

ObjectListIterator ObjectList::createIterator() const {
  return ObjectListIterator(this);
}

int ObjectList::insert(Object* object) {
  if (count == MAX_OBJECTS || !haveBlock()) {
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
      return 0;
    }
  }
  return -1;
}

void ObjectList::clear() {
  count = 0;
}

bool ObjectList::contains(const Object* object) const {
  for (int i = 0; i < count; i++) {
    if (items[i] == object) {
      return true;
    }
  }
  return false;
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
