/*
 * Answers questions about the world and the log by scanning them afresh at each call, so an answer
 * holds only until the next change. It also foretells random() numbers and sends a captured letter
 * to the world as an event.
 */
#include "tests/support/WorldQueries.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/WorldManager.h"
#include "gameplay/EventCapturedLetter.h"
#include "tests/support/Files.h"

std::vector<Object*> objectsOf(const std::string& type) {
  std::vector<Object*> found;
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == type) {
      found.push_back(walk.currentObject());
    }
  }
  return found;
}

int countOf(const std::string& type) {
  return static_cast<int>(objectsOf(type).size());
}

bool inWorld(const Object* object) {
  return listed(WorldManager::getInstance().getAllObjects(), object);
}

// Only addresses are compared and object is never dereferenced.
bool listed(const ObjectList& list, const Object* object) {
  for (ObjectListIterator walk = list.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject() == object) {
      return true;
    }
  }
  return false;
}

int logCount(const std::string& text) {
  const std::string log = readFile("log.txt");
  int count = 0;
  // The search resumes one character after each match, so overlapping ones count: "aa" stands
  // twice in "aaa".
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    count++;
  }
  return count;
}

std::vector<long> drawsFor(unsigned seed, int count) {
  srandom(seed);
  std::vector<long> draws;
  // A negative count cast to size_t would become a huge reservation; clamped to 0, it yields an
  // empty list.
  draws.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; i++) {
    draws.push_back(random());
  }
  srandom(seed);
  return draws;
}

void announceLetter(char letter) {
  EventCapturedLetter captured;
  captured.setCapturedLetter(letter);
  // The event lives on the stack, so its pointer is valid only during this call.
  WorldManager::getInstance().onEvent(&captured);
}
