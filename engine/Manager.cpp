/*
 * Keeps interest in two parallel arrays, type numbers and object lists, filled from the front
 * without gaps and searched in order by entryOf. The text versions of registering and
 * unregistering turn the text into a number and pass it to the numbered ones. onEvent runs
 * handlers that may change this same table, so it checks its entry again after every handler.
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
  return registerInterest(object, eventTypeId(eventType));
}

int Manager::registerInterest(Object* object, int eventType) {
  const int entry = entryOf(eventType);
  if (entry >= 0) {
    interestLists[entry].insert(object);
    return 0;
  }
  if (eventTypeCount == MAX_EVENT_TYPES) {
    return -1;
  }
  eventTypes[eventTypeCount] = eventType;
  interestLists[eventTypeCount].insert(object);
  eventTypeCount++;
  return 0;
}

int Manager::unregisterInterest(Object* object, std::string eventType) {
  const int known = knownEventTypeId(eventType);
  return known < 0 ? 0 : unregisterInterest(object, known);
}

int Manager::unregisterInterest(Object* object, int eventType) {
  const int entry = entryOf(eventType);
  if (entry < 0) {
    return 0;
  }
  ObjectList& list = interestLists[entry];
  list.remove(object);
  if (list.isEmpty()) {
    // Later entries move down one place, so that the used ones stay 0 to eventTypeCount - 1. With
    // types 5, 7 and 9, emptying the list of 7 moves 9 from entry 2 to entry 1 and leaves a count
    // of 2.
    for (int j = entry; j + 1 < eventTypeCount; j++) {
      eventTypes[j] = eventTypes[j + 1];
      interestLists[j] = std::move(interestLists[j + 1]);
    }
    eventTypeCount--;
    // This place is now past the used ones; it must be empty before a new type takes it.
    interestLists[eventTypeCount].clear();
  }
  return 0;
}

int Manager::entryOf(int eventType) const {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] == eventType) {
      return i;
    }
  }
  return -1;
}

void Manager::onEvent(Event* event) {
  const int type = event->getTypeId();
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
    if (entry < eventTypeCount && eventTypes[entry] == type) {
      walk.next();
      continue;
    }
    entry = entryOf(type);
    if (entry < 0) {
      return;
    }
    // The list now sits in another entry, so a new iterator is stepped once for each handler
    // already run.
    walk = interestLists[entry].createIterator();
    for (int i = 0; i < handled; i++) {
      walk.next();
    }
  }
}
