/*
 * Delivers events through a packed table: the type at an index of one array belongs to the object
 * list at the same index of another, and only indices below eventTypeCount are live. A type's
 * first registration makes its entry, and the removal of its last object closes the entry up,
 * which can happen in the middle of a delivery. The started flag stands apart: registration and
 * delivery do not look at it.
 */
#include "engine/Manager.h"

#include <utility>

#include "engine/Event.h"
#include "engine/Object.h"

Manager::Manager() : eventTypeCount(0), started(false) {}

Manager::~Manager() = default;

bool Manager::isValid(std::string) const {
  return false;
}

int Manager::startUp() {
  started = true;
  return 0;
}

void Manager::shutDown() {
  started = false;
}

bool Manager::isStarted() const {
  return started;
}

void Manager::setStarted(bool value) {
  started = value;
}

int Manager::registerInterest(Object* object, std::string eventType) {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] == eventType) {
      interestLists[i].insert(object);
      return 0;
    }
  }
  // Tested only after the search, so a full table still takes further objects for the types it
  // holds.
  if (eventTypeCount == MAX_EVENT_TYPES) {
    return -1;
  }
  eventTypes[eventTypeCount] = eventType;
  interestLists[eventTypeCount].insert(object);
  eventTypeCount++;
  return 0;
}

int Manager::unregisterInterest(Object* object, std::string eventType) {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] != eventType) {
      continue;
    }
    ObjectList& list = interestLists[i];
    list.remove(object);
    if (list.isEmpty()) {
      // With types A, B and C and B emptied, C moves from index 1 + 1 to 1 and index 2 is cleared.
      for (int j = i; j + 1 < eventTypeCount; j++) {
        eventTypes[j] = eventTypes[j + 1];
        interestLists[j] = std::move(interestLists[j + 1]);
      }
      eventTypeCount--;
      eventTypes[eventTypeCount].clear();
      interestLists[eventTypeCount].clear();
    }
    return 0;
  }
  return 0;
}

int Manager::entryOf(const std::string& eventType) const {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] == eventType) {
      return i;
    }
  }
  return -1;
}

void Manager::onEvent(Event* event) {
  const std::string type = event->getType();
  int entry = entryOf(type);
  if (entry < 0) {
    return;
  }
  ObjectListIterator walk = interestLists[entry].createIterator();
  int handled = 0;
  while (!walk.isDone()) {
    walk.currentObject()->eventHandler(event);
    handled++;
    // A handler that empties an entry closes the table up: this type's entry may have moved
    // down a place, or be gone once its own last object left. The walk goes on where it was.
    const int now = entryOf(type);
    if (now < 0) {
      return;
    }
    if (now == entry) {
      walk.next();
      continue;
    }
    entry = now;
    // The walk was made from the list at the old index, so a new one starts at the new index and
    // passes as many objects as have been called.
    walk = interestLists[entry].createIterator();
    for (int i = 0; i < handled; i++) {
      walk.next();
    }
  }
}
