#include "engine/WorldManager.h"

#include "engine/EventCleanedUp.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/LogManager.h"
#include "engine/Object.h"
#include "engine/ViewObject.h"

namespace {

// The coordinate of the view's corner that centres it on `centre`, kept within the boundary.
int centredCorner(int centre, int viewExtent, int boundaryExtent) {
  // With a view of 80 in a boundary of 100, a centre of 70 gives corner 30; 30 + 80 passes 100, so
  // the corner is pulled back to 20.
  int corner = centre - viewExtent / 2;
  if (corner + viewExtent > boundaryExtent) {
    corner = boundaryExtent - viewExtent;
  }
  // Tested last, so a view larger than its boundary starts at 0: 80 in 60 gives -20 above, then 0.
  if (corner < 0) {
    corner = 0;
  }
  return corner;
}

}  // namespace

WorldManager::WorldManager() : viewFollowing(nullptr), pendingLevel(0) {}

WorldManager& WorldManager::getInstance() {
  static WorldManager worldManager;
  return worldManager;
}

bool WorldManager::isValid(std::string) const {
  return false;
}

int WorldManager::startUp() {
  LogManager::getInstance().writeLog("WorldManager::startUp: Starting WorldManager\n");
  markedForDeletion.clear();
  return Manager::startUp();
}

void WorldManager::shutDown() {
  LogManager::getInstance().writeLog("WorldManager::shutDown: Shutting down WorldManager\n");
  // Each destructor calls removeObject, which changes the scene graph, so the walk needs its own
  // copy.
  const ObjectList all = getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    delete walk.currentObject();
  }
  markedForDeletion.clear();
  viewFollowing = nullptr;
  Manager::shutDown();
}

int WorldManager::insertObject(Object* object) {
  return sceneGraph.insertObject(object);
}

int WorldManager::removeObject(Object* object) {
  // A deleted object must not linger where a later frame would meet it.
  markedForDeletion.remove(object);
  if (viewFollowing == object) {
    viewFollowing = nullptr;
  }
  return sceneGraph.removeObject(object);
}

ObjectList WorldManager::getAllObjects() const {
  return sceneGraph.allObjects();
}

void WorldManager::update() {
  const ObjectList all = getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    Object* object = walk.currentObject();
    const int dx = object->getXVelocityStep();
    const int dy = object->getYVelocityStep();
    if (dx != 0 || dy != 0) {
      const Position from = object->getPosition();
      moveObject(object, Position(from.getX() + dx, from.getY() + dy));
    }
  }

  // Objects marked while this pass deletes are kept for the next frame's pass.
  const ObjectList doomed = markedForDeletion;
  markedForDeletion.clear();
  for (ObjectListIterator walk = doomed.createIterator(); !walk.isDone(); walk.next()) {
    delete walk.currentObject();
  }

  // The moment to change level: the finished level's objects are gone, and a level asked for
  // now is entered below, before this frame is drawn.
  EventCleanedUp cleanedUp;
  onEvent(&cleanedUp);

  if (pendingLevel != 0) {
    sceneGraph.setLevel(pendingLevel);
    pendingLevel = 0;
  }
}

void WorldManager::draw() {
  // Drawing changes no list, so the two slots' lists are walked where they are, as far as one
  // list of both would hold.
  for (int altitude = MAX_ALTITUDE; altitude >= 0; altitude--) {
    int left = MAX_OBJECTS;
    for (const ObjectList* list :
         {&sceneGraph.persistentVisible(altitude), &sceneGraph.currentVisible(altitude)}) {
      for (ObjectListIterator walk = list->createIterator(); !walk.isDone() && left > 0;
           walk.next()) {
        left--;
        Object* object = walk.currentObject();
        if (boxIntersectsBox(getWorldBox(object), view) ||
            dynamic_cast<ViewObject*>(object) != nullptr) {
          object->draw();
        }
      }
    }
  }
}

int WorldManager::markForDelete(Object* object) {
  if (markedForDeletion.contains(object)) {
    return 0;
  }
  return markedForDeletion.insert(object);
}

ObjectList WorldManager::isCollision(Object* object, Position where) const {
  return sceneGraph.solidObjectsMeeting(object, getWorldBox(object->getBox(), where));
}

int WorldManager::moveObject(Object* object, Position where) {
  if (object->isSolid()) {
    bool refused = false;
    const ObjectList hits = isCollision(object, where);
    for (ObjectListIterator walk = hits.createIterator(); !walk.isDone(); walk.next()) {
      Object* other = walk.currentObject();
      EventCollision collision(object, other, where);
      object->eventHandler(&collision);
      other->eventHandler(&collision);
      if (object->getSolidness() == SOLID_BLOCKING && other->getSolidness() == SOLID_BLOCKING) {
        refused = true;
      }
    }
    if (refused) {
      return -1;
    }
  }

  const Position from = object->getPosition();
  object->setPosition(where);

  // The world's boundary is the screen the game started with, whatever size the terminal
  // has since: an object leaves the screen past its first column or row, or past the one
  // just beyond its last.
  const int left = boundary.getCorner().getX();
  const int top = boundary.getCorner().getY();
  const int columns = left + boundary.getHorizontal() + 1;
  const int rows = top + boundary.getVertical() + 1;
  const bool leaves = (from.getX() >= left && where.getX() < left) ||
                      (from.getX() <= columns && where.getX() > columns) ||
                      (from.getY() >= top && where.getY() < top) ||
                      (from.getY() <= rows && where.getY() > rows);
  if (leaves) {
    EventOut out;
    object->eventHandler(&out);
  }

  if (object == viewFollowing) {
    setViewPosition(where);
  }
  return 0;
}

Box WorldManager::getBoundary() const {
  return boundary;
}

void WorldManager::setBoundary(Box newBoundary) {
  boundary = newBoundary;
}

Box WorldManager::getView() const {
  return view;
}

void WorldManager::setView(Box newView) {
  view = newView;
}

void WorldManager::setViewPosition(Position where) {
  const int x = centredCorner(where.getX(), view.getHorizontal(), boundary.getHorizontal());
  const int y = centredCorner(where.getY(), view.getVertical(), boundary.getVertical());
  view.setCorner(Position(x, y));
}

int WorldManager::setViewFollowing(Object* object) {
  if (object == nullptr) {
    viewFollowing = nullptr;
    return 0;
  }
  if (!getAllObjects().contains(object)) {
    return -1;
  }
  viewFollowing = object;
  setViewPosition(object->getPosition());
  return 0;
}

SceneGraph* WorldManager::getSceneGraph() {
  return &sceneGraph;
}

int WorldManager::getLevel() const {
  return sceneGraph.getLevel();
}

int WorldManager::setLevel(int level) {
  if (!valueInRange(level, 0, MAX_LEVEL)) {
    return -1;
  }
  pendingLevel = level;
  return 0;
}

Position worldToView(Position p) {
  const Position corner = WorldManager::getInstance().getView().getCorner();
  return Position(p.getX() - corner.getX(), p.getY() - corner.getY());
}

Position viewToWorld(Position p) {
  const Position corner = WorldManager::getInstance().getView().getCorner();
  return Position(p.getX() + corner.getX(), p.getY() + corner.getY());
}
