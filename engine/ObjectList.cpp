#include "engine/ObjectList.h"

#include <algorithm>

// items is deliberately left unwritten: slots at and beyond count are never read.
ObjectList::ObjectList() : count(0) {}

ObjectList::ObjectList(const ObjectList& other) : count(other.count) {
  std::copy(other.items, other.items + other.count, items);
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  if (this != &other) {
    count = other.count;
    std::copy(other.items, other.items + other.count, items);
  }
  return *this;
}

ObjectListIterator ObjectList::createIterator() const {
  return ObjectListIterator(this);
}

int ObjectList::insert(Object* object) {
  if (count == MAX_OBJECTS) {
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
