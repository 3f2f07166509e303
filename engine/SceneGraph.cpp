/*
 * Keeps each object in lists chosen by slot, solidness and altitude, and answers queries by
 * joining the persistent slot's list with the current level's. The update methods read the old
 * value from the object and take the new one as an argument, so they must run before the object
 * stores it. A change to the solid lists of those two slots must also reach the grid: as one
 * append, remove or move, or as a refile when the joined order changes elsewhere than at its end.
 */
#include "engine/SceneGraph.h"

namespace {

// The two slots' lists one after the other, as far as a list can hold them.
ObjectList combined(const ObjectList& persistent, const ObjectList& current) {
  // Most levels' objects are all of the level: one copy, in a block of the right size.
  if (persistent.isEmpty()) {
    return current;
  }
  ObjectList result = persistent;
  for (ObjectListIterator walk = current.createIterator(); !walk.isDone(); walk.next()) {
    // A refused insert ends the walk, so when space runs out it is the tail of the current level's
    // list that is cut.
    if (result.insert(walk.currentObject()) != 0) {
      break;
    }
  }
  return result;
}

bool validAltitude(int altitude) {
  return valueInRange(altitude, 0, MAX_ALTITUDE);
}

}  // namespace

SceneGraph::SceneGraph() : level(1) {}

ObjectList SceneGraph::solidObjectsMeeting(const Object* mover, Box box) const {
  return grid.meeting(mover, box, solidIn(PERSISTENT_LEVEL), solidIn(level));
}

int SceneGraph::updatePosition(Object* object, Position newPosition) {
  if (object->isSolid()) {
    grid.move(object, getWorldBox(object), getWorldBox(object->getBox(), newPosition));
  }
  return 0;
}

int SceneGraph::updateBox(Object* object, Box newBox) {
  if (object->isSolid()) {
    grid.move(object, getWorldBox(object), getWorldBox(newBox, object->getPosition()));
  }
  return 0;
}

int SceneGraph::insertObject(Object* object) {
  objectsIn(level).insert(object);
  // The grid gets the object only once the solid list has taken it, so that both hold the same
  // objects.
  if (object->isSolid() && solidIn(level).insert(object) == 0) {
    grid.append(object);
  }
  // The check also guards the list index: altitude MAX_ALTITUDE + 1 would land on the next slot's
  // list of all objects, and -1 on this slot's solid list.
  if (!validAltitude(object->getAltitude())) {
    return -1;
  }
  visibleIn(level, object->getAltitude()).insert(object);
  return 0;
}

int SceneGraph::slotOf(const Object* object) const {
  // The object's own flag decides here, without a search of the persistent list.
  if (object->isPersistent()) {
    return PERSISTENT_LEVEL;
  }
  if (objectsIn(level).contains(object)) {
    return level;
  }
  for (int slot = 0; slot <= MAX_LEVEL; slot++) {
    if (slot != level && objectsIn(slot).contains(object)) {
      return slot;
    }
  }
  return -1;
}

int SceneGraph::removeObject(Object* object) {
  const int slot = slotOf(object);
  if (slot < 0) {
    return 0;
  }
  objectsIn(slot).remove(object);
  if (object->isSolid()) {
    solidIn(slot).remove(object);
    // Objects of other levels are not filed in the grid, so there is nothing to take out for them.
    if (slot == level || slot == PERSISTENT_LEVEL) {
      grid.remove(object);
    }
  }
  if (validAltitude(object->getAltitude())) {
    visibleIn(slot, object->getAltitude()).remove(object);
  }
  return 0;
}

ObjectList SceneGraph::allObjects() const {
  return combined(objectsIn(PERSISTENT_LEVEL), objectsIn(level));
}

ObjectList SceneGraph::solidObjects() const {
  return combined(solidIn(PERSISTENT_LEVEL), solidIn(level));
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
  if (!validAltitude(altitude)) {
    return ObjectList();
  }
  return combined(visibleIn(PERSISTENT_LEVEL, altitude), visibleIn(level, altitude));
}

int SceneGraph::updateAltitude(Object* object, int newAltitude) {
  // Both altitudes are checked before any list is touched, so a return of -1 leaves the lists as
  // they were.
  if (!validAltitude(newAltitude) || !validAltitude(object->getAltitude())) {
    return -1;
  }
  const int slot = slotOf(object);
  if (slot < 0) {
    return -1;
  }
  visibleIn(slot, object->getAltitude()).remove(object);
  visibleIn(slot, newAltitude).insert(object);
  return 0;
}

int SceneGraph::updateSolidness(Object* object, Solidness newSolidness) {
  const int slot = slotOf(object);
  if (slot < 0) {
    return 0;
  }
  // A change of solidness moves the object to the end of its slot's solid list. The end of
  // the current level's list is the end of the grid's order; the persistent slot's list comes
  // before the current level's, so a change there refiles the grid.
  if (slot == PERSISTENT_LEVEL) {
    grid.refile();
  }
  if (object->isSolid()) {
    solidIn(slot).remove(object);
    if (slot == level) {
      grid.remove(object);
    }
  }
  // The argument is tested because isSolid() still answers for the old solidness. The insert comes
  // before the slot test, so an object of another level is listed there but stays out of the grid.
  if ((newSolidness == SOLID_BLOCKING || newSolidness == SOLID_NONBLOCKING) &&
      solidIn(slot).insert(object) == 0 && slot == level) {
    grid.append(object);
  }
  return 0;
}

void SceneGraph::moveSlot(Object* object, int from, int to) {
  // An object missing from the source list is not added to the target one.
  if (objectsIn(from).remove(object) == 0) {
    objectsIn(to).insert(object);
  }
  if (object->isSolid() && solidIn(from).remove(object) == 0) {
    solidIn(to).insert(object);
  }
  const int altitude = object->getAltitude();
  if (validAltitude(altitude) && visibleIn(from, altitude).remove(object) == 0) {
    visibleIn(to, altitude).insert(object);
  }
}

int SceneGraph::updatePersistence(Object* object, bool persistent) {
  if (object->isPersistent() == persistent) {
    return -1;
  }
  // Needed whichever slot the object leaves: one from another level becomes searchable, and one
  // from the current level moves ahead in the joined order.
  grid.refile();
  if (persistent) {
    const int slot = slotOf(object);
    if (slot >= 0) {
      moveSlot(object, slot, PERSISTENT_LEVEL);
    }
  } else {
    // The level it came from is not remembered: an object made persistent in level 2 and released
    // in level 5 joins level 5's lists.
    moveSlot(object, PERSISTENT_LEVEL, level);
  }
  return 0;
}

int SceneGraph::setLevel(int newLevel) {
  if (!valueInRange(newLevel, 0, MAX_LEVEL)) {
    return -1;
  }
  if (newLevel != level) {
    grid.refile();
  }
  level = newLevel;
  return 0;
}

int SceneGraph::getLevel() const {
  return level;
}
