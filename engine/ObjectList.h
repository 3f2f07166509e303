#ifndef ENGINE_OBJECTLIST_H
#define ENGINE_OBJECTLIST_H

#include "engine/ObjectListIterator.h"

class Object;

// Most objects one list can hold.
const int MAX_OBJECTS = 5000;

// An ordered, fixed-capacity list of object pointers. Lists are values: copying one makes an
// independent snapshot of the pointers. A list never owns, creates or deletes the objects.
//
// Only the slots in use are ever written or read, so a list that is never filled costs no
// memory beyond the pages its count and used slots lie on: the engine embeds lists by the
// hundred and returns them by value.
class ObjectList {
 public:
  // An empty list.
  ObjectList();
  // Copies the count and the used slots only.
  ObjectList(const ObjectList& other);
  ObjectList& operator=(const ObjectList& other);

  // An iterator on this list, positioned at the first item.
  ObjectListIterator createIterator() const;

  // Appends the pointer; returns 0, or -1 (list unchanged) when the list already holds
  // MAX_OBJECTS pointers. Duplicates are allowed.
  int insert(Object* object);
  // Removes the first occurrence of the pointer, closing the gap; returns 0, or -1 when the
  // pointer is not in the list.
  int remove(Object* object);
  // Empties the list; the objects themselves are untouched.
  void clear();

  int getCount() const;
  bool isEmpty() const;
  bool isFull() const;

 private:
  friend class ObjectListIterator;

  int count;
  Object* items[MAX_OBJECTS];
};

#endif  // ENGINE_OBJECTLIST_H
