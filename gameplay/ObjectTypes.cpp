#include "gameplay/ObjectTypes.h"

#include "engine/Object.h"
#include "engine/ObjectListIterator.h"
#include "engine/WorldManager.h"

ObjectList objectsOfType(const char* type) {
  ObjectList found;
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == type) {
      found.insert(walk.currentObject());
    }
  }
  return found;
}
