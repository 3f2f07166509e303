#include "engine/SceneGraph.h"

#include <algorithm>
#include <new>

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

// The side of a grid square, in cells.
const int PLACE_SIZE = 4;
// A box covering more squares than this is not filed: the grid gives up until its next rebuild.
const int64_t MOST_SQUARES = 256;

// The squares a world box covers, both ends included. A box with an extent below 1 meets
// others only through its corner cell in that direction (boxIntersectsBox), so it covers the
// corner's square there.
struct Squares {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;

  int64_t count() const { return (right - left + 1) * (bottom - top + 1); }
  bool operator==(const Squares& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

int64_t squareOf(int64_t cell) {
  // Rounded down, for cells left of or above the origin too.
  return cell >= 0 ? cell / PLACE_SIZE : -((-cell + PLACE_SIZE - 1) / PLACE_SIZE);
}

Squares squaresOf(Box box) {
  const int64_t x = box.getCorner().getX();
  const int64_t y = box.getCorner().getY();
  const int64_t width = std::max(box.getHorizontal(), 1);
  const int64_t height = std::max(box.getVertical(), 1);
  return Squares{squareOf(x), squareOf(y), squareOf(x + width - 1), squareOf(y + height - 1)};
}

Box worldBoxAt(Box box, Position position) {
  const Position corner = box.getCorner();
  box.setCorner(Position(corner.getX() + position.getX(), corner.getY() + position.getY()));
  return box;
}

int bucketOf(int64_t column, int64_t row, int buckets) {
  const uint64_t mixed =
      static_cast<uint64_t>(column) * 73856093u ^ static_cast<uint64_t>(row) * 19349663u;
  return static_cast<int>(mixed & static_cast<uint64_t>(buckets - 1));
}

}  // namespace

SceneGraph::SceneGraph() : level(1), made() {
  places.built = false;
  places.usable = false;
  places.nextOrder = 0;
  places.entriesUsed = 0;
  places.freeEntry = -1;
}

ObjectList& SceneGraph::listAt(int index) {
  if (!made[index]) {
    new (&lists[index].list) ObjectList();
    made[index] = true;
  }
  return lists[index].list;
}

const ObjectList& SceneGraph::listAt(int index) const {
  static const ObjectList none;
  return made[index] ? lists[index].list : none;
}

bool SceneGraph::placesReady() const {
  // The plain search cuts the two slots' list at MAX_OBJECTS, and lists the persistent slot
  // twice when it is current itself; the grid leaves both to it.
  if (level == PERSISTENT_LEVEL ||
      solidIn(PERSISTENT_LEVEL).getCount() + solidIn(level).getCount() > MAX_OBJECTS) {
    return false;
  }
  if (!places.built) {
    rebuildPlaces();
  }
  return places.usable;
}

void SceneGraph::rebuildPlaces() const {
  std::fill(places.heads, places.heads + Places::BUCKETS, -1);
  places.entriesUsed = 0;
  places.freeEntry = -1;
  places.nextOrder = 0;
  places.built = true;
  places.usable = true;
  for (const int slot : {PERSISTENT_LEVEL, level}) {
    const ObjectList& solid = solidIn(slot);
    for (ObjectListIterator walk = solid.createIterator(); !walk.isDone(); walk.next()) {
      Object* object = walk.currentObject();
      if (!fileObject(object, getWorldBox(object), places.nextOrder++)) {
        return;
      }
    }
  }
}

bool SceneGraph::fileObject(Object* object, Box worldBox, int64_t order) const {
  const Squares squares = squaresOf(worldBox);
  if (squares.count() > MOST_SQUARES) {
    places.usable = false;
    return false;
  }
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      int entry = places.freeEntry;
      if (entry >= 0) {
        places.freeEntry = places.entries[entry].next;
      } else if (places.entriesUsed < Places::ENTRIES) {
        entry = places.entriesUsed++;
      } else {
        places.usable = false;
        return false;
      }
      const int bucket = bucketOf(column, row, Places::BUCKETS);
      places.entries[entry] = Places::Entry{object, order, places.heads[bucket]};
      places.heads[bucket] = entry;
    }
  }
  return true;
}

int64_t SceneGraph::unfileObject(const Object* object, Box worldBox) const {
  int64_t order = -1;
  const Squares squares = squaresOf(worldBox);
  if (squares.count() > MOST_SQUARES) {
    return order;
  }
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      int* link = &places.heads[bucketOf(column, row, Places::BUCKETS)];
      while (*link >= 0) {
        Places::Entry& entry = places.entries[*link];
        if (entry.object == object) {
          order = entry.order;
          const int freed = *link;
          *link = entry.next;
          entry.next = places.freeEntry;
          places.freeEntry = freed;
        } else {
          link = &entry.next;
        }
      }
    }
  }
  return order;
}

void SceneGraph::moveFiled(Object* object, Box oldWorldBox, Box newWorldBox) const {
  if (!places.built || !places.usable || !object->isSolid() ||
      squaresOf(oldWorldBox) == squaresOf(newWorldBox)) {
    return;
  }
  const int64_t order = unfileObject(object, oldWorldBox);
  if (order >= 0) {
    fileObject(object, newWorldBox, order);
  }
}

ObjectList SceneGraph::solidObjectsMeeting(const Object* mover, Box box) const {
  const Squares squares = squaresOf(box);
  if (squares.count() > MOST_SQUARES || !placesReady()) {
    return plainSolidObjectsMeeting(mover, box);
  }
  int found = 0;
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      for (int entry = places.heads[bucketOf(column, row, Places::BUCKETS)]; entry >= 0;
           entry = places.entries[entry].next) {
        const Places::Entry& filed = places.entries[entry];
        if (filed.object == mover || !boxIntersectsBox(box, getWorldBox(filed.object))) {
          continue;
        }
        if (found == MAX_OBJECTS) {
          return plainSolidObjectsMeeting(mover, box);
        }
        places.found[found++] = Places::Found{filed.order, filed.object};
      }
    }
  }
  // A wide object, or two squares sharing a bucket, can bring the same object more than once.
  std::sort(places.found, places.found + found,
            [](const Places::Found& a, const Places::Found& b) { return a.order < b.order; });
  ObjectList hits;
  for (int i = 0; i < found; i++) {
    if (i == 0 || places.found[i].order != places.found[i - 1].order) {
      hits.insert(places.found[i].object);
    }
  }
  return hits;
}

ObjectList SceneGraph::plainSolidObjectsMeeting(const Object* mover, Box box) const {
  ObjectList hits;
  const ObjectList solid = solidObjects();
  for (ObjectListIterator walk = solid.createIterator(); !walk.isDone(); walk.next()) {
    Object* other = walk.currentObject();
    if (other != mover && boxIntersectsBox(box, getWorldBox(other))) {
      hits.insert(other);
    }
  }
  return hits;
}

int SceneGraph::updatePosition(Object* object, Position newPosition) {
  if (places.built && places.usable && object->isSolid()) {
    moveFiled(object, getWorldBox(object), worldBoxAt(object->getBox(), newPosition));
  }
  return 0;
}

int SceneGraph::updateBox(Object* object, Box newBox) {
  if (places.built && places.usable && object->isSolid()) {
    moveFiled(object, getWorldBox(object), worldBoxAt(newBox, object->getPosition()));
  }
  return 0;
}

int SceneGraph::insertObject(Object* object) {
  objectsIn(level).insert(object);
  if (object->isSolid() && solidIn(level).insert(object) == 0 && places.built && places.usable) {
    fileObject(object, getWorldBox(object), places.nextOrder++);
  }
  if (!validAltitude(object->getAltitude())) {
    return -1;
  }
  visibleIn(level, object->getAltitude()).insert(object);
  return 0;
}

int SceneGraph::slotOf(const Object* object) const {
  if (object->isPersistent()) {
    return PERSISTENT_LEVEL;
  }
  if (contains(objectsIn(level), object)) {
    return level;
  }
  for (int slot = 0; slot <= MAX_LEVEL; slot++) {
    if (slot != level && contains(objectsIn(slot), object)) {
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
    if (places.built && places.usable && (slot == level || slot == PERSISTENT_LEVEL)) {
      unfileObject(object, getWorldBox(object));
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
  // A change of solidness moves the object to the end of its slot's solid list. At the end of
  // the current level's list that is a fresh order number; the persistent slot's objects come
  // before every order the grid has handed out, so a change there rebuilds it.
  if (slot == PERSISTENT_LEVEL) {
    places.built = false;
  }
  const bool filed = places.built && places.usable && slot == level;
  if (object->isSolid()) {
    solidIn(slot).remove(object);
    if (filed) {
      unfileObject(object, getWorldBox(object));
    }
  }
  if ((newSolidness == SOLID_BLOCKING || newSolidness == SOLID_NONBLOCKING) &&
      solidIn(slot).insert(object) == 0 && filed && places.usable) {
    fileObject(object, getWorldBox(object), places.nextOrder++);
  }
  return 0;
}

void SceneGraph::moveSlot(Object* object, int from, int to) {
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
  places.built = false;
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
  if (newLevel != level) {
    places.built = false;
  }
  level = newLevel;
  return 0;
}

int SceneGraph::getLevel() const {
  return level;
}
