/*
 * An index and a borrowed list pointer make up a walk; currentObject() checks no bounds, so ask
 * isDone() before it.
 */
#include "engine/ObjectListIterator.h"

#include "engine/ObjectList.h"

ObjectListIterator::ObjectListIterator(const ObjectList* walked) : index(0), list(walked) {}

void ObjectListIterator::first() {
  index = 0;
}

void ObjectListIterator::next() {
  index++;
}

bool ObjectListIterator::isDone() const {
  return index >= list->count;
}

Object* ObjectListIterator::currentObject() const {
  return list->items[index];
}
