#include "gameplay/LevelChange.h"

#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/EventLevelOver.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"

namespace {

// Steps per picture frame.
const int SLOWDOWN = 10;
// Steps before the end at which the finished level is cleared.
const int CLEARING_STEPS = 10;
// How long a screen without its picture lasts: long enough to clear the level first.
const int STEPS_WITHOUT_PICTURE = 2 * CLEARING_STEPS;

const char* spriteFor(int destination) {
  if (destination == GAME_WON_LEVEL) {
    return "youwin";
  }
  return destination == GAME_OVER_LEVEL ? "gameover" : "goodjob";
}

// Whether another screen already stands in the persistent or current level.
bool screenShowing(const Object* self) {
  const ObjectList screens = objectsOfType(LEVEL_CHANGE_TYPE);
  for (ObjectListIterator walk = screens.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject() != self) {
      return true;
    }
  }
  return false;
}

}  // namespace

LevelChange::LevelChange(int destination)
    : countdown(STEPS_WITHOUT_PICTURE),
      destinationLevel(destination),
      levelCleared(false),
      leads(true) {
  WorldManager& world = WorldManager::getInstance();
  Sprite* picture = ResourceManager::getInstance().getSprite(spriteFor(destination));
  if (picture != nullptr) {
    setSprite(picture);
    setSpriteSlowdown(SLOWDOWN);
    countdown = picture->getFrameCount() * SLOWDOWN;
  } else {
    LogManager::getInstance().writeLog(
        "LevelChange::LevelChange(): Warning! Sprite 'levelchange' not found");
  }
  setType(LEVEL_CHANGE_TYPE);
  setAltitude(4);
  const Box boundary = world.getBoundary();
  setPosition(Position(boundary.getCorner().getX() + boundary.getHorizontal() / 2,
                       boundary.getCorner().getY() + boundary.getVertical() / 2));
  registerInterest(STEP_EVENT);
  LogManager::getInstance().writeLog("LevelChange::LevelChange(): New levelchange!\n");

  // A fatal hit and a completed word in the same frame each make a screen: the first decides.
  if (screenShowing(this)) {
    leads = false;
    world.markForDelete(this);
  }
}

int LevelChange::eventHandler(Event* event) {
  if (event->getTypeId() != STEP_EVENT_ID) {
    return 0;
  }
  step();
  return 1;
}

void LevelChange::step() {
  if (!leads) {
    return;
  }
  countdown--;
  WorldManager& world = WorldManager::getInstance();
  if (countdown <= 0) {
    world.markForDelete(this);
  }
  // At or below rather than exactly at: a one-frame picture starts at 10 and still clears.
  if (countdown <= CLEARING_STEPS && !levelCleared) {
    levelCleared = true;
    const ObjectList all = world.getAllObjects();
    for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
      Object* object = walk.currentObject();
      if (!object->isPersistent() && object != this) {
        world.markForDelete(object);
      }
    }
  }
  if (countdown <= 0) {
    // The level handler goes on once the world has deleted this screen, in this frame.
    leads = false;
    EventLevelOver over;
    over.setDestination(destinationLevel);
    world.onEvent(&over);
  }
}

void LevelChange::draw() {
  // The sprite, as a plain object draws it, rather than a display's framed text.
  Object::draw();  // NOLINT(bugprone-parent-virtual-call)
}
