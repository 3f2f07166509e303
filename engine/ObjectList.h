#ifndef ENGINE_OBJECTLIST_H
#define ENGINE_OBJECTLIST_H

#include "engine/ObjectListIterator.h"

class Object;

// Most objects one list can hold.
const int MAX_OBJECTS = 5000;

// An ordered list of up to MAX_OBJECTS object pointers. Lists are values: copying one makes an
// independent snapshot of the pointers. A list never owns, creates or deletes the objects.
//
// A list is a count and a pointer to a block of MAX_OBJECTS slots on the heap, taken when the
// list first holds something: a few bytes wherever the list lives, so that the lists the engine
// copies and returns by value stay off the stack. Only the slots in use are ever written or
// read, so a block's memory is touched only as far as lists have filled it. A block a list no
// longer needs is kept for the next list, so that once the game has run a moment the lists each
// frame makes and drops cost no allocation. The spare blocks are shared by every list without a
// lock: lists are used on the game loop's thread only.
class ObjectList {
 public:
  // An empty list, holding no block.
  ObjectList();
  // Copies the count and the used slots only (the copy is empty when there is no memory for
  // its block).
  ObjectList(const ObjectList& other);
  ObjectList& operator=(const ObjectList& other);
  // Takes over the other list's slots; the other list is left empty.
  ObjectList(ObjectList&& other) noexcept;
  ObjectList& operator=(ObjectList&& other) noexcept;
  // Gives the block back; the objects are untouched.
  ~ObjectList();

  // An iterator on this list, positioned at the first item.
  ObjectListIterator createIterator() const;

  // Appends the pointer; returns 0, or -1 (list unchanged) when the list already holds
  // MAX_OBJECTS pointers or there is no memory for its block. Duplicates are allowed.
  int insert(Object* object);
  // Removes the first occurrence of the pointer, closing the gap; returns 0, or -1 when the
  // pointer is not in the list.
  int remove(Object* object);
  // Empties the list, keeping its block for what is inserted next; the objects themselves are
  // untouched.
  void clear();

  // Whether the list holds the pointer.
  bool contains(const Object* object) const;
  int getCount() const;
  bool isEmpty() const;
  bool isFull() const;

 private:
  friend class ObjectListIterator;

  // Gives the list a block if it has none; returns false when there is no memory for one.
  bool haveBlock();
  // Gives the block back and leaves the list empty without one.
  void release();

  int count;
  Object** items;  // a block of MAX_OBJECTS slots, null until the list first needs one
};

#endif  // ENGINE_OBJECTLIST_H
