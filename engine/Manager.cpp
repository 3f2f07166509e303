#include "engine/Manager.h"

#include <new>

#include "engine/Event.h"
#include "engine/Object.h"

// interestLists is not constructed here: listAt makes each list when its entry is first used.
Manager::Manager() : eventTypeCount(0), listsMade(0), started(false) {}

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

ObjectList& Manager::listAt(int index) {
  while (listsMade <= index) {
    new (&interestLists[listsMade]) ObjectList();
    listsMade++;
  }
  return interestLists[index];
}

int Manager::registerInterest(Object* object, std::string eventType) {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] == eventType) {
      listAt(i).insert(object);
      return 0;
    }
  }
  if (eventTypeCount == MAX_EVENT_TYPES) {
    return -1;
  }
  eventTypes[eventTypeCount] = eventType;
  listAt(eventTypeCount).insert(object);
  eventTypeCount++;
  return 0;
}

int Manager::unregisterInterest(Object* object, std::string eventType) {
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] != eventType) {
      continue;
    }
    ObjectList& list = listAt(i);
    list.remove(object);
    if (list.isEmpty()) {
      for (int j = i; j + 1 < eventTypeCount; j++) {
        eventTypes[j] = eventTypes[j + 1];
        interestLists[j] = interestLists[j + 1];
      }
      eventTypeCount--;
      eventTypes[eventTypeCount].clear();
      interestLists[eventTypeCount].clear();
    }
    return 0;
  }
  return 0;
}

void Manager::onEvent(Event* event) {
  const std::string type = event->getType();
  for (int i = 0; i < eventTypeCount; i++) {
    if (eventTypes[i] != type) {
      continue;
    }
    ObjectListIterator walk = interestLists[i].createIterator();
    // The entry is re-checked after each handler: should one unregister the last object of
    // this type, the entries close up and entry i would belong to another type.
    while (!walk.isDone() && eventTypes[i] == type) {
      walk.currentObject()->eventHandler(event);
      walk.next();
    }
    return;
  }
}
