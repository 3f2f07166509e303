#ifndef ENGINE_COLLISIONGRID_H
#define ENGINE_COLLISIONGRID_H

#include <cstdint>

#include "engine/Box.h"
#include "engine/ObjectList.h"

class Object;

// The solid objects of two lists (the scene graph's persistent and current solid objects),
// filed by place in a grid of squares of 4 by 4 cells, so that the collision search looks only
// at the objects near the mover instead of at every solid object. It answers exactly what the
// plain search through the two lists would: the same objects in the same order. Each filed
// object carries an order number that grows with its place in the lists. Changes at the end of
// the second list and moves are filed as they happen; any other change makes the grid refile
// both lists at the next search, and it falls back to the plain search whenever it cannot hold
// them. Owns none of the objects.
class CollisionGrid {
 public:
  // Nothing filed yet: the first search files the lists.
  CollisionGrid();
  CollisionGrid(const CollisionGrid&) = delete;
  CollisionGrid& operator=(const CollisionGrid&) = delete;

  // The objects of `first` followed by those of `second`, cut at MAX_OBJECTS, other than
  // `mover`, whose world box meets `box` (boxIntersectsBox), in that order. The lists are the
  // ones the grid has been told about since it last filed them.
  ObjectList meeting(const Object* mover, Box box, const ObjectList& first,
                     const ObjectList& second);

  // The lists changed in a way the order numbers cannot follow: refile them at the next search.
  void refile();
  // The object has just been appended to the end of the second list.
  void append(Object* object);
  // The object is leaving the lists; its world box is where it was filed.
  void remove(const Object* object);
  // A solid object's world box is about to change from `from` to `to`.
  void move(Object* object, Box from, Box to);

 private:
  struct Entry {
    Object* object;
    int64_t order;  // the object's rank in the two lists
    int next;       // the next entry of the bucket, -1 at the end
  };
  struct Found {
    int64_t order;
    Object* object;
  };
  // Entries of one square are chained from a bucket chosen by the square's coordinates; a wide
  // object has an entry in every square its box covers.
  static const int BUCKETS = 1024;
  static const int ENTRIES = 8 * MAX_OBJECTS;

  // Whether the grid follows the lists now; false until they are filed or when they did not fit.
  bool live() const { return filed && usable; }
  void fileLists(const ObjectList& first, const ObjectList& second);
  // Files the object in every square of its world box with the given order; false when the grid
  // is full or the box too wide, which leaves the grid unusable.
  bool fileObject(Object* object, Box worldBox, int64_t order);
  // Takes every entry of the object out of the squares of its world box; returns its order, or
  // -1 when it was not filed there.
  int64_t unfileObject(const Object* object, Box worldBox);
  // The exact answer without the grid.
  static ObjectList plainMeeting(const Object* mover, Box box, const ObjectList& first,
                                 const ObjectList& second);

  bool filed;   // false: file the lists before the next search
  bool usable;  // false: the lists did not fit; plain search until they are filed again
  int64_t nextOrder;
  int heads[BUCKETS];
  // Only the entries handed out so far are ever written, like an ObjectList's slots.
  Entry entries[ENTRIES];
  int entriesUsed;
  int freeEntry;  // first of the entries given back, -1 for none
  Found found[MAX_OBJECTS];
};

#endif  // ENGINE_COLLISIONGRID_H
