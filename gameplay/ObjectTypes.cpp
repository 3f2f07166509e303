/*
 * Collects the world's objects of one type; the type's text is turned into its number once, so the
 * walk over all objects compares only integers.
 */
#include "gameplay/ObjectTypes.h"

#include "engine/Object.h"
#include "engine/ObjectListIterator.h"
#include "engine/WorldManager.h"

ObjectList objectsOfType(const char* type) {
  ObjectList found;
  const int wanted = objectTypeId(type);
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getTypeId() == wanted) {
      found.insert(walk.currentObject());
    }
  }
  return found;
}
