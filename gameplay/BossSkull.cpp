#include "gameplay/BossSkull.h"

#include <cstdlib>
#include <string>

#include "engine/Box.h"
#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/WorldManager.h"
#include "gameplay/BossExplosion.h"
#include "gameplay/BossPictures.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/LevelChange.h"

namespace {

const int HIT_POINTS = 3;
// The skull drifts on every this many steps and may attack on the steps between.
const int MOVE_INTERVAL = 4;
// An attack step fires when random() % ATTACK_ODDS plus the steps waited exceeds it.
const int ATTACK_ODDS = 200;
// The skull never drifts above this row, where the displays are.
const int TOP_ROW = 4;
// Letters always leave from this column, wherever the skull or the screen edge is.
const int FIRING_COLUMN = 60;

const BossPictures PICTURES("BossSkull", "skull1", "skull2", "skull3");

}  // namespace

BossSkull::BossSkull()
    : hitPoints(HIT_POINTS), stepsSinceAttack(0), moveCountdown(MOVE_INTERVAL), heroCaught(false) {
  LogManager::getInstance().writeLog("BossSkull::BossSkull: Made the Boss!\n");
  setType("BossSkull");
  PICTURES.show(this, HIT_POINTS);
  registerInterest(STEP_EVENT);
  registerInterest(CAPTURED_LETTER_EVENT);
  const Box boundary = WorldManager::getInstance().getBoundary();
  setPosition(Position(5 * boundary.getHorizontal() / 6, boundary.getVertical() / 2));
  setAltitude(2);
}

int BossSkull::eventHandler(Event* event) {
  const std::string kind = event->getType();
  if (kind == COLLISION_EVENT) {
    hit(static_cast<EventCollision*>(event));
    return 1;
  }
  if (kind == STEP_EVENT) {
    step();
    return 1;
  }
  if (kind == CAPTURED_LETTER_EVENT) {
    damage();
    return 1;
  }
  return 0;
}

void BossSkull::step() {
  stepsSinceAttack++;
  moveCountdown--;
  if (moveCountdown > 0) {
    const int r = static_cast<int>(random() % ATTACK_ODDS);
    if (r + stepsSinceAttack > ATTACK_ODDS) {
      attack();
      stepsSinceAttack = 0;
    }
    return;
  }
  moveCountdown = MOVE_INTERVAL;
  moveY(static_cast<int>(random() % 3) - 1);
}

void BossSkull::moveY(int dy) {
  WorldManager& world = WorldManager::getInstance();
  const Position target(getPosition().getX(), getPosition().getY() + dy);
  if (target.getY() >= TOP_ROW && target.getY() < world.getBoundary().getVertical()) {
    world.moveObject(this, target);
  }
}

void BossSkull::attack() {
  Object* letter = nullptr;
  if (random() % 15 > 1) {
    EvilCharacter* hostile = new EvilCharacter(0, true);
    hostile->setXVelocity(-1);
    // Drawn after the letter has taken its own start-cell draws.
    if (random() % 10 > 7) {
      hostile->setTracksPlayer(true);
    }
    letter = hostile;
  } else {
    letter = new Character();
    letter->setXVelocity(-1);
  }
  WorldManager::getInstance().moveObject(letter, Position(FIRING_COLUMN, getPosition().getY()));
}

void BossSkull::hit(EventCollision* collision) {
  Object* other = collision->getObject1()->getType() == "BossSkull" ? collision->getObject2()
                                                                    : collision->getObject1();
  if (other->getType() == "Hero" && !heroCaught) {
    heroCaught = true;
    new LevelChange(GAME_OVER_LEVEL);
  }
  WorldManager::getInstance().markForDelete(other);
}

void BossSkull::damage() {
  // Two letters captured in one move would otherwise burst the skull twice and start two
  // level changes.
  if (hitPoints < 1) {
    return;
  }
  hitPoints--;
  if (hitPoints >= 1) {
    PICTURES.show(this, hitPoints);
    return;
  }
  WorldManager& world = WorldManager::getInstance();
  new BossExplosion(getPosition());
  world.markForDelete(this);
  const ObjectList all = world.getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == "Hero") {
      walk.currentObject()->setSolidness(NOT_SOLID);
    }
  }
}

int BossSkull::getHitPoints() const {
  return hitPoints;
}
