#include "tests/support/WorldQueries.h"

#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/WorldManager.h"
#include "gameplay/EventCapturedLetter.h"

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
  return WorldManager::getInstance().getAllObjects().contains(object);
}

void announceLetter(char letter) {
  EventCapturedLetter captured;
  captured.setCapturedLetter(letter);
  // The event lives on the stack, so its pointer is valid only during this call.
  WorldManager::getInstance().onEvent(&captured);
}
