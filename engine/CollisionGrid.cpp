#include "engine/CollisionGrid.h"

#include <algorithm>

#include "engine/Box.h"
#include "engine/Object.h"
#include "engine/ObjectListIterator.h"
#include "engine/Position.h"

namespace {

// The side of a grid square, in cells: 1 << SQUARE_SHIFT.
const int SQUARE_SHIFT = 2;
// A box covering more squares than this is not filed: the grid gives up until it refiles.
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

inline int64_t squareOf(int64_t cell) {
  // Rounded down, for cells left of or above the origin too: the shift of a signed number
  // rounds towards minus infinity.
  return cell >> SQUARE_SHIFT;
}

inline Squares squaresOf(Box box) {
  const int64_t x = box.getCorner().getX();
  const int64_t y = box.getCorner().getY();
  const int64_t width = std::max(box.getHorizontal(), 1);
  const int64_t height = std::max(box.getVertical(), 1);
  return Squares{squareOf(x), squareOf(y), squareOf(x + width - 1), squareOf(y + height - 1)};
}

int bucketOf(int64_t column, int64_t row, int buckets) {
  const uint64_t mixed =
      static_cast<uint64_t>(column) * 73856093U ^ static_cast<uint64_t>(row) * 19349663U;
  return static_cast<int>(mixed & static_cast<uint64_t>(buckets - 1));
}

}  // namespace

CollisionGrid::CollisionGrid()
    : filed(false), usable(false), nextOrder(0), entriesUsed(0), freeEntry(-1) {}

void CollisionGrid::refile() {
  filed = false;
}

void CollisionGrid::fileLists(const ObjectList& first, const ObjectList& second) {
  std::fill(heads, heads + BUCKETS, -1);
  entriesUsed = 0;
  freeEntry = -1;
  nextOrder = 0;
  filed = true;
  usable = true;
  for (const ObjectList* list : {&first, &second}) {
    for (ObjectListIterator walk = list->createIterator(); !walk.isDone(); walk.next()) {
      Object* object = walk.currentObject();
      if (!fileObject(object, getWorldBox(object), nextOrder++)) {
        return;
      }
    }
  }
}

bool CollisionGrid::fileObject(Object* object, Box worldBox, int64_t order) {
  const Squares squares = squaresOf(worldBox);
  if (squares.count() > MOST_SQUARES) {
    usable = false;
    return false;
  }
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      int entry = freeEntry;
      if (entry >= 0) {
        freeEntry = entries[entry].next;
      } else if (entriesUsed < ENTRIES) {
        entry = entriesUsed++;
      } else {
        usable = false;
        return false;
      }
      const int bucket = bucketOf(column, row, BUCKETS);
      entries[entry] = Entry{object, order, heads[bucket]};
      heads[bucket] = entry;
    }
  }
  return true;
}

int64_t CollisionGrid::unfileObject(const Object* object, Box worldBox) {
  int64_t order = -1;
  const Squares squares = squaresOf(worldBox);
  if (squares.count() > MOST_SQUARES) {
    return order;
  }
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      int* link = &heads[bucketOf(column, row, BUCKETS)];
      while (*link >= 0) {
        Entry& entry = entries[*link];
        if (entry.object == object) {
          order = entry.order;
          const int freed = *link;
          *link = entry.next;
          entry.next = freeEntry;
          freeEntry = freed;
        } else {
          link = &entry.next;
        }
      }
    }
  }
  return order;
}

void CollisionGrid::append(Object* object) {
  if (live()) {
    fileObject(object, getWorldBox(object), nextOrder++);
  }
}

void CollisionGrid::remove(const Object* object) {
  if (live()) {
    unfileObject(object, getWorldBox(object));
  }
}

void CollisionGrid::move(Object* object, Box from, Box to) {
  if (!live()) {
    return;
  }
  const Squares before = squaresOf(from);
  const Squares after = squaresOf(to);
  if (before == after) {
    return;
  }
  const int64_t order = unfileObject(object, from);
  if (order >= 0) {
    fileObject(object, to, order);
  }
}

ObjectList CollisionGrid::meeting(const Object* mover, Box box, const ObjectList& first,
                                  const ObjectList& second) {
  // The plain search cuts the two lists at MAX_OBJECTS, and lists an object twice when both
  // lists are the same one (the persistent slot as the current level); the grid leaves both to
  // it, as it does boxes too wide to look up.
  const Squares squares = squaresOf(box);
  if (squares.count() > MOST_SQUARES || &first == &second ||
      first.getCount() + second.getCount() > MAX_OBJECTS) {
    return plainMeeting(mover, box, first, second);
  }
  if (!filed) {
    fileLists(first, second);
  }
  if (!usable) {
    return plainMeeting(mover, box, first, second);
  }
  int count = 0;
  for (int64_t row = squares.top; row <= squares.bottom; row++) {
    for (int64_t column = squares.left; column <= squares.right; column++) {
      for (int entry = heads[bucketOf(column, row, BUCKETS)]; entry >= 0;
           entry = entries[entry].next) {
        const Entry& filedEntry = entries[entry];
        if (filedEntry.object == mover || !boxIntersectsBox(box, getWorldBox(filedEntry.object))) {
          continue;
        }
        if (count == MAX_OBJECTS) {
          return plainMeeting(mover, box, first, second);
        }
        found[count++] = Found{filedEntry.order, filedEntry.object};
      }
    }
  }
  // A wide object, or two squares sharing a bucket, can bring the same object more than once.
  if (count > 1) {
    std::sort(found, found + count,
              [](const Found& a, const Found& b) { return a.order < b.order; });
  }
  ObjectList hits;
  for (int i = 0; i < count; i++) {
    if (i == 0 || found[i].order != found[i - 1].order) {
      hits.insert(found[i].object);
    }
  }
  return hits;
}

ObjectList CollisionGrid::plainMeeting(const Object* mover, Box box, const ObjectList& first,
                                       const ObjectList& second) {
  ObjectList hits;
  int walked = 0;
  for (const ObjectList* list : {&first, &second}) {
    for (ObjectListIterator walk = list->createIterator(); !walk.isDone(); walk.next()) {
      if (walked++ == MAX_OBJECTS) {
        return hits;
      }
      Object* other = walk.currentObject();
      if (other != mover && boxIntersectsBox(box, getWorldBox(other))) {
        hits.insert(other);
      }
    }
  }
  return hits;
}
