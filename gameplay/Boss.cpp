/*
 * Runs the part of a boss fight that is the same for each boss: eventHandler passes contacts to
 * hit, steps to the derived class's step and captured letters to damage. Each capture lowers
 * hitPoints, which selects the picture and brings on the burst at zero. Derived classes add their
 * own behaviour through step, lostHitPoint, explode and outlast.
 */
#include "gameplay/Boss.h"

#include <string>

#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/WorldManager.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"

namespace {

const int HIT_POINTS = 3;

}  // namespace

bool Boss::Odds::happen() const {
  // With 2 in 10 the draw runs from 0 to 9, and only 8 and 9 succeed.
  return drawBelow(outOf) >= outOf - times;
}

bool Boss::WaitingOdds::due(int stepsWaited) const {
  // With draw 100 and bar 92, three steps waited need a draw of 90 or more, which is 10 chances in
  // 100.
  return drawBelow(draw) + stepsWaited > bar;
}

Boss::Boss(const char* bossType, const char* arrival, const BossPictures& bossPictures,
           Position where)
    : pictures(bossPictures), hitPoints(HIT_POINTS), heroCaught(false) {
  LogManager::getInstance().writeLog("%s", arrival);
  setType(bossType);
  pictures.show(this, HIT_POINTS);
  registerInterest(STEP_EVENT);
  registerInterest(CAPTURED_LETTER_EVENT);
  setPosition(where);
  setAltitude(2);
}

int Boss::eventHandler(Event* event) {
  const int kind = event->getTypeId();
  if (kind == COLLISION_EVENT_ID) {
    hit(static_cast<EventCollision*>(event));
    return 1;
  }
  if (kind == STEP_EVENT_ID) {
    step();
    return 1;
  }
  if (kind == CAPTURED_LETTER_EVENT_ID) {
    damage();
    return 1;
  }
  return 0;
}

void Boss::hit(EventCollision* collision) {
  // The boss may be either of the two objects in the event.
  Object* other =
      collision->getObject1() == this ? collision->getObject2() : collision->getObject1();
  // The deletion below is only a mark, so the hero may touch the boss again before it goes; the
  // flag keeps that from creating a second LevelChange.
  if (other->getTypeId() == HERO_TYPE_ID && !heroCaught) {
    heroCaught = true;
    new LevelChange(GAME_OVER_LEVEL);
  }
  WorldManager::getInstance().markForDelete(other);
}

int Boss::getHitPoints() const {
  return hitPoints;
}

EvilCharacter* Boss::hostileLetter() {
  EvilCharacter* letter = new EvilCharacter(0, true);
  letter->setXVelocity(-1);
  return letter;
}

Character* Boss::friendlyLetter() {
  Character* letter = new Character();
  letter->setXVelocity(-1);
  return letter;
}

void Boss::lostHitPoint() {}

void Boss::outlast(Object*) {}

void Boss::damage() {
  // Two letters captured in one move would otherwise burst the boss twice and start two level
  // changes.
  if (hitPoints < 1) {
    return;
  }
  hitPoints--;
  // Runs for the last hit point too, ahead of the burst.
  lostHitPoint();
  if (hitPoints >= 1) {
    pictures.show(this, hitPoints);
    return;
  }
  WorldManager& world = WorldManager::getInstance();
  explode();
  // Marking does not delete at once, so the outlast calls below can still run on this object.
  world.markForDelete(this);
  const ObjectList heroes = objectsOfType(HERO_TYPE);
  for (ObjectListIterator walk = heroes.createIterator(); !walk.isDone(); walk.next()) {
    walk.currentObject()->setSolidness(NOT_SOLID);
  }
  const ObjectList all = world.getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    outlast(walk.currentObject());
  }
}
