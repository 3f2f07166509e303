#ifndef ENGINE_SCENEGRAPH_H
#define ENGINE_SCENEGRAPH_H

#include <cstdint>

#include "engine/Box.h"
#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/Position.h"

// Highest level number; level slots run from 1 to MAX_LEVEL.
const int MAX_LEVEL = 20;
// The slot of the objects that belong to every level.
const int PERSISTENT_LEVEL = 0;

// Sorts the world's objects three ways at once: by level slot, by solidness and by altitude.
// Only the persistent slot and the current level's slot are answered by the queries; objects of
// other levels wait untouched in their lists. Owns none of the objects.
//
// The solid objects of those two slots are also filed by place, in a grid of squares of
// 4 by 4 cells, so that the collision search looks only at the objects near the mover
// instead of at every solid object. The grid answers exactly what the plain search through
// solidObjects() would: the same objects in the same order. Each solid object carries an order
// number that grows with its place in solidObjects(); the grid is rebuilt from the lists after a
// change of level or of the persistent slot's solid objects, and falls back to the plain search
// whenever it cannot hold the world.
class SceneGraph {
 public:
  // Level 1 current, every list empty.
  SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  // Puts a new object into the current level's lists; returns 0, or -1 when its altitude is
  // out of range (it is then left out of the altitude lists).
  int insertObject(Object* object);
  // Takes the object out of every list of its slot; returns 0.
  int removeObject(Object* object);

  // Each returns the persistent slot's objects followed by the current level's, in their own
  // orders, cut at MAX_OBJECTS.
  ObjectList allObjects() const;
  ObjectList solidObjects() const;
  // Empty for an altitude outside 0 to MAX_ALTITUDE.
  ObjectList visibleObjects(int altitude) const;
  // The objects of solidObjects(), other than `mover`, whose world box meets `box`
  // (boxIntersectsBox), in the order of solidObjects().
  ObjectList solidObjectsMeeting(const Object* mover, Box box) const;

  // Called before the object stores its new altitude. Returns 0, or -1 when the new or the
  // current altitude is out of range.
  int updateAltitude(Object* object, int newAltitude);
  // Called before the object stores its new solidness; returns 0.
  int updateSolidness(Object* object, Solidness newSolidness);
  // Called before the object stores its new position or bounding box; returns 0.
  int updatePosition(Object* object, Position newPosition);
  int updateBox(Object* object, Box newBox);
  // Moves the object between its level's slot and the persistent slot. Returns 0, or -1 when
  // the object already has that persistence.
  int updatePersistence(Object* object, bool persistent);

  // Makes the level current at once; returns 0, or -1 (level kept) outside 0 to MAX_LEVEL.
  int setLevel(int level);
  int getLevel() const;

 private:
  // The slot that holds the object: the persistent slot, the current level's, or, for an
  // object made while another level was current, that level's; -1 when it is in none.
  int slotOf(const Object* object) const;
  // Moves the object from every list of one slot to the end of the same lists of another.
  void moveSlot(Object* object, int from, int to);

  // The solid objects by place. Entries of one grid square are chained from a bucket chosen by
  // the square's coordinates; a wide object has an entry in every square its box covers.
  struct Places {
    struct Entry {
      Object* object;
      int64_t order;  // the object's rank in solidObjects()
      int next;       // the next entry of the bucket, -1 at the end
    };
    struct Found {
      int64_t order;
      Object* object;
    };
    static const int BUCKETS = 1024;
    static const int ENTRIES = 8 * MAX_OBJECTS;

    bool built;   // false: rebuild from the lists before the next search
    bool usable;  // false: the world did not fit; plain search until the next rebuild
    int64_t nextOrder;
    int heads[BUCKETS];
    // Only the entries handed out so far are ever written, like an ObjectList's slots.
    Entry entries[ENTRIES];
    int entriesUsed;
    int freeEntry;  // first of the entries given back, -1 for none
    Found found[MAX_OBJECTS];
  };

  // Whether searches may use the grid now, rebuilding it first if need be.
  bool placesReady() const;
  void rebuildPlaces() const;
  // Files the object in every square of its world box with the given order; false when the grid
  // is full or the box too wide, which leaves the grid unusable.
  bool fileObject(Object* object, Box worldBox, int64_t order) const;
  // Takes every entry of the object out of the squares of its world box; returns its order, or
  // -1 when it was not filed there.
  int64_t unfileObject(const Object* object, Box worldBox) const;
  // Refiles a filed object when its world box changes squares.
  void moveFiled(Object* object, Box oldWorldBox, Box newWorldBox) const;
  // The exact answer without the grid, from solidObjects().
  ObjectList plainSolidObjectsMeeting(const Object* mover, Box box) const;

  // Each slot's lists: all its objects, its solid ones, and one per altitude. A list is made on
  // its first change, so that the pages of the many lists never used are never touched; until
  // then it reads as empty.
  static const int LISTS_PER_SLOT = 2 + MAX_ALTITUDE + 1;
  static const int LISTS = (MAX_LEVEL + 1) * LISTS_PER_SLOT;
  union StoredList {
    StoredList() {}
    ObjectList list;
  };
  ObjectList& listAt(int index);
  const ObjectList& listAt(int index) const;
  ObjectList& objectsIn(int slot) { return listAt(slot * LISTS_PER_SLOT); }
  const ObjectList& objectsIn(int slot) const { return listAt(slot * LISTS_PER_SLOT); }
  ObjectList& solidIn(int slot) { return listAt(slot * LISTS_PER_SLOT + 1); }
  const ObjectList& solidIn(int slot) const { return listAt(slot * LISTS_PER_SLOT + 1); }
  ObjectList& visibleIn(int slot, int altitude) {
    return listAt(slot * LISTS_PER_SLOT + 2 + altitude);
  }
  const ObjectList& visibleIn(int slot, int altitude) const {
    return listAt(slot * LISTS_PER_SLOT + 2 + altitude);
  }

  int level;
  mutable Places places;
  bool made[LISTS];
  StoredList lists[LISTS];
};

#endif  // ENGINE_SCENEGRAPH_H
