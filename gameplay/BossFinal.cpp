#include "gameplay/BossFinal.h"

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
#include "gameplay/BossPictures.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/FinalBossExplosion.h"
#include "gameplay/LevelChange.h"
#include "gameplay/Star.h"

namespace {

const int HIT_POINTS = 3;
// Letters leave this many columns left of the boss's position, outside its picture.
const int FIRING_OFFSET = 5;
// The laser's two rows lie this far above and below the boss.
const int LASER_OFFSET = 3;
// A friendly letter is freed once this many steps pass without a capture...
const int FIRST_FREE_LETTER = 300;
// ...and again every this many steps until the next capture.
const int FREE_LETTER_INTERVAL = 100;

// random() % limit, or 0 for a world too small to have rows to choose from. The draw is taken
// either way, so a seeded run keeps its numbers.
int drawBelow(int limit) {
  const long value = random();
  return limit > 0 ? static_cast<int>(value % limit) : 0;
}

// A row anywhere from 4 to V - 2, for the first two phases' letters.
int anyRow() {
  return drawBelow(WorldManager::getInstance().getBoundary().getVertical() - 5) + 4;
}

const BossPictures PICTURES("BossFinal", "finalboss1", "finalboss2", "finalboss3");

}  // namespace

BossFinal::BossFinal()
    : hitPoints(HIT_POINTS), stepsSinceAttack(0), stepsSinceCapture(0), heroCaught(false) {
  LogManager::getInstance().writeLog("BossFinal::BossFinal: Made the Boss!\n");
  setType("BossFinal");
  PICTURES.show(this, HIT_POINTS);
  registerInterest(STEP_EVENT);
  registerInterest(CAPTURED_LETTER_EVENT);
  const Box boundary = WorldManager::getInstance().getBoundary();
  setPosition(Position(9 * boundary.getHorizontal() / 10, boundary.getVertical() / 2 + 2));
  setAltitude(2);
}

int BossFinal::eventHandler(Event* event) {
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

void BossFinal::step() {
  stepsSinceCapture++;
  stepsSinceAttack++;
  const int waited = stepsSinceAttack;
  switch (hitPoints) {
    case 3:
      if (random() % 100 + waited > 100) {
        attack1();
        stepsSinceAttack = 0;
      }
      break;
    case 2:
      if (random() % 100 + waited > 92) {
        attack2();
        stepsSinceAttack = 0;
      }
      break;
    case 1:
      laser();
      if (random() % 100 + waited > 90) {
        attack3();
        stepsSinceAttack = 0;
      }
      break;
    default:
      break;
  }
  // The boss fires only hostile letters: without this the hero could run out of letters to
  // hurt it with.
  if (stepsSinceCapture >= FIRST_FREE_LETTER && stepsSinceCapture % FREE_LETTER_INTERVAL == 0) {
    Character* letter = new Character();
    letter->setXVelocity(-1);
    launch(letter, getPosition().getY());
  }
}

EvilCharacter* BossFinal::hostileLetter() {
  EvilCharacter* letter = new EvilCharacter(0, true);
  letter->setXVelocity(-1);
  return letter;
}

void BossFinal::launch(Object* letter, int row) {
  WorldManager::getInstance().moveObject(letter,
                                         Position(getPosition().getX() - FIRING_OFFSET, row));
}

void BossFinal::attack1() {
  EvilCharacter* letter = hostileLetter();
  // Homing first, then the row: a seeded run depends on that order.
  if (random() % 10 > 7) {
    letter->setTracksPlayer(true);
  }
  launch(letter, anyRow());
}

void BossFinal::attack2() {
  EvilCharacter* letter = hostileLetter();
  if (random() % 10 > 6) {
    letter->setTracksPlayer(true);
  }
  launch(letter, anyRow());
}

void BossFinal::attack3() {
  EvilCharacter* letter = hostileLetter();
  launch(letter, getPosition().getY() + static_cast<int>(random() % 5) - 2);
}

void BossFinal::laser() {
  // The second coin is tossed whatever the first showed, after the first letter's own draws.
  if (random() % 2 == 1) {
    launch(hostileLetter(), getPosition().getY() - LASER_OFFSET);
  }
  if (random() % 2 == 1) {
    launch(hostileLetter(), getPosition().getY() + LASER_OFFSET);
  }
}

void BossFinal::hit(EventCollision* collision) {
  Object* other =
      collision->getObject1() == this ? collision->getObject2() : collision->getObject1();
  if (other->getType() == "Hero" && !heroCaught) {
    heroCaught = true;
    new LevelChange(GAME_OVER_LEVEL);
  }
  WorldManager::getInstance().markForDelete(other);
}

void BossFinal::damage() {
  // Two letters captured in one move would otherwise burst the boss twice and start two
  // level changes.
  if (hitPoints < 1) {
    return;
  }
  hitPoints--;
  stepsSinceCapture = 0;
  stepsSinceAttack = 0;
  if (hitPoints >= 1) {
    PICTURES.show(this, hitPoints);
    return;
  }
  WorldManager& world = WorldManager::getInstance();
  new FinalBossExplosion(getPosition());
  world.markForDelete(this);
  const ObjectList all = world.getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    Object* object = walk.currentObject();
    const std::string kind = object->getType();
    if (kind == "Hero") {
      object->setSolidness(NOT_SOLID);
    } else if (kind == "Star") {
      // Without wrapping the star field drains off the screen behind the explosion.
      Star* star = dynamic_cast<Star*>(object);
      if (star != nullptr) {
        star->removeHyper();
      }
    }
  }
}

int BossFinal::getHitPoints() const {
  return hitPoints;
}
