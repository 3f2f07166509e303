#ifndef ENGINE_SCENEGRAPH_H
#define ENGINE_SCENEGRAPH_H

#include "engine/Box.h"
#include "engine/CollisionGrid.h"
#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/Position.h"

// Highest level number; level slots run from 1 to MAX_LEVEL.
const int MAX_LEVEL = 20;
// The slot of the objects that belong to every level.
const int PERSISTENT_LEVEL = 0;

// Sorts the world's objects three ways at once: by level slot, by solidness and by altitude.
// Only the persistent slot and the current level's slot are answered by the queries; objects of
// other levels wait untouched in their lists. The solid objects of those two slots are also
// filed by place in a CollisionGrid, which the collision search asks. Owns none of the objects.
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
  // The two lists visibleObjects(altitude) joins, the persistent slot's and the current
  // level's, for a walk that changes no list and needs no copy; the altitude must be valid.
  const ObjectList& persistentVisible(int altitude) const {
    return visibleIn(PERSISTENT_LEVEL, altitude);
  }
  const ObjectList& currentVisible(int altitude) const { return visibleIn(level, altitude); }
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

  // Each slot's lists: all its objects, its solid ones, and one per altitude.
  static const int LISTS_PER_SLOT = 2 + MAX_ALTITUDE + 1;
  static const int LISTS = (MAX_LEVEL + 1) * LISTS_PER_SLOT;
  static int listIndex(int slot, int list) { return slot * LISTS_PER_SLOT + list; }
  ObjectList& objectsIn(int slot) { return lists[listIndex(slot, 0)]; }
  const ObjectList& objectsIn(int slot) const { return lists[listIndex(slot, 0)]; }
  ObjectList& solidIn(int slot) { return lists[listIndex(slot, 1)]; }
  const ObjectList& solidIn(int slot) const { return lists[listIndex(slot, 1)]; }
  ObjectList& visibleIn(int slot, int altitude) { return lists[listIndex(slot, 2 + altitude)]; }
  const ObjectList& visibleIn(int slot, int altitude) const {
    return lists[listIndex(slot, 2 + altitude)];
  }

  int level;
  // Files the lists lazily, at the first search after a change: a search is a const query.
  mutable CollisionGrid grid;
  ObjectList lists[LISTS];
};

#endif  // ENGINE_SCENEGRAPH_H
