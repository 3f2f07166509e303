#include "engine/SceneGraph.h"

#include "engine/Utility.h"

namespace {

bool contains(const ObjectList& list, const Object* object) {
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject() == object) {
      return true;
    }
  }
  return false;
}

// The two slots' lists one after the other, as far as a list can hold them.
ObjectList combined(const ObjectList& persistent, const ObjectList& current) {
  ObjectList result = persistent;
  for (ObjectListIterator walk = current.createIterator(); !walk.isDone(); walk.next()) {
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

int SceneGraph::insertObject(Object* object) {
  levelObjects[level].insert(object);
  if (object->isSolid()) {
    levelSolidObjects[level].insert(object);
  }
  if (!validAltitude(object->getAltitude())) {
    return -1;
  }
  levelVisibleObjects[level][object->getAltitude()].insert(object);
  return 0;
}

int SceneGraph::slotOf(const Object* object) const {
  if (object->isPersistent()) {
    return PERSISTENT_LEVEL;
  }
  if (contains(levelObjects[level], object)) {
    return level;
  }
  for (int slot = 0; slot <= MAX_LEVEL; slot++) {
    if (slot != level && contains(levelObjects[slot], object)) {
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
  levelObjects[slot].remove(object);
  if (object->isSolid()) {
    levelSolidObjects[slot].remove(object);
  }
  if (validAltitude(object->getAltitude())) {
    levelVisibleObjects[slot][object->getAltitude()].remove(object);
  }
  return 0;
}

ObjectList SceneGraph::allObjects() const {
  return combined(levelObjects[PERSISTENT_LEVEL], levelObjects[level]);
}

ObjectList SceneGraph::solidObjects() const {
  return combined(levelSolidObjects[PERSISTENT_LEVEL], levelSolidObjects[level]);
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
  if (!validAltitude(altitude)) {
    return ObjectList();
  }
  return combined(levelVisibleObjects[PERSISTENT_LEVEL][altitude],
                  levelVisibleObjects[level][altitude]);
}

int SceneGraph::updateAltitude(Object* object, int newAltitude) {
  if (!validAltitude(newAltitude) || !validAltitude(object->getAltitude())) {
    return -1;
  }
  const int slot = slotOf(object);
  if (slot < 0) {
    return -1;
  }
  levelVisibleObjects[slot][object->getAltitude()].remove(object);
  levelVisibleObjects[slot][newAltitude].insert(object);
  return 0;
}

int SceneGraph::updateSolidness(Object* object, Solidness newSolidness) {
  const int slot = slotOf(object);
  if (slot < 0) {
    return 0;
  }
  if (object->isSolid()) {
    levelSolidObjects[slot].remove(object);
  }
  if (newSolidness == SOLID_BLOCKING || newSolidness == SOLID_NONBLOCKING) {
    levelSolidObjects[slot].insert(object);
  }
  return 0;
}

void SceneGraph::moveSlot(Object* object, int from, int to) {
  if (levelObjects[from].remove(object) == 0) {
    levelObjects[to].insert(object);
  }
  if (object->isSolid() && levelSolidObjects[from].remove(object) == 0) {
    levelSolidObjects[to].insert(object);
  }
  const int altitude = object->getAltitude();
  if (validAltitude(altitude) && levelVisibleObjects[from][altitude].remove(object) == 0) {
    levelVisibleObjects[to][altitude].insert(object);
  }
}

int SceneGraph::updatePersistence(Object* object, bool persistent) {
  if (object->isPersistent() == persistent) {
    return -1;
  }
  if (persistent) {
    const int slot = slotOf(object);
    if (slot >= 0) {
      moveSlot(object, slot, PERSISTENT_LEVEL);
    }
  } else {
    moveSlot(object, PERSISTENT_LEVEL, level);
  }
  return 0;
}

int SceneGraph::setLevel(int newLevel) {
  if (!valueInRange(newLevel, 0, MAX_LEVEL)) {
    return -1;
  }
  level = newLevel;
  return 0;
}

int SceneGraph::getLevel() const {
  return level;
}
