#include "gameplay/BossFinal.h"

#include <string>

#include "engine/Box.h"
#include "engine/WorldManager.h"
#include "gameplay/BossPictures.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/FinalBossExplosion.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"
#include "gameplay/Star.h"

namespace {

// Letters leave this many columns left of the boss's position, outside its picture.
const int FIRING_OFFSET = 5;
// The laser's two rows lie this far above and below the boss.
const int LASER_OFFSET = 3;
// A friendly letter is freed once this many steps pass without a capture...
const int FIRST_FREE_LETTER = 300;
// ...and again every this many steps until the next capture.
const int FREE_LETTER_INTERVAL = 100;

// Each phase attacks the sooner the weaker the boss is: after waiting s steps, (s - 1) times in
// 100 at full strength, (s + 7) times with two hit points and (s + 9) times with one.
const Boss::WaitingOdds FIRST_PHASE_ATTACK = {100, 100};
const Boss::WaitingOdds SECOND_PHASE_ATTACK = {100, 92};
const Boss::WaitingOdds LAST_PHASE_ATTACK = {100, 90};
// The first two phases' letters home in on the hero 2 and 3 times in 10.
const Boss::Odds FIRST_PHASE_HOMING = {2, 10};
const Boss::Odds SECOND_PHASE_HOMING = {3, 10};
// Each of the laser's rows fires on a coin of its own.
const Boss::Odds LASER_SHOT = {1, 2};

// A row anywhere from 4 to V - 2, for the first two phases' letters.
int anyRow() {
  return drawBelow(WorldManager::getInstance().getBoundary().getVertical() - 5) + 4;
}

const BossPictures PICTURES("BossFinal", "finalboss1", "finalboss2", "finalboss3");

Position standingPlace() {
  const Box boundary = WorldManager::getInstance().getBoundary();
  return Position(9 * boundary.getHorizontal() / 10, boundary.getVertical() / 2 + 2);
}

}  // namespace

BossFinal::BossFinal()
    : Boss(BOSS_FINAL_TYPE, "BossFinal::BossFinal: Made the Boss!\n", PICTURES, standingPlace()),
      stepsSinceAttack(0),
      stepsSinceCapture(0) {}

void BossFinal::step() {
  stepsSinceCapture++;
  stepsSinceAttack++;
  const int waited = stepsSinceAttack;
  switch (getHitPoints()) {
    case 3:
      if (FIRST_PHASE_ATTACK.due(waited)) {
        attack1();
        stepsSinceAttack = 0;
      }
      break;
    case 2:
      if (SECOND_PHASE_ATTACK.due(waited)) {
        attack2();
        stepsSinceAttack = 0;
      }
      break;
    case 1:
      laser();
      if (LAST_PHASE_ATTACK.due(waited)) {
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
    launch(friendlyLetter(), getPosition().getY());
  }
}

void BossFinal::launch(Object* letter, int row) {
  WorldManager::getInstance().moveObject(letter,
                                         Position(getPosition().getX() - FIRING_OFFSET, row));
}

void BossFinal::attack1() {
  EvilCharacter* letter = hostileLetter();
  // Homing first, then the row: a seeded run depends on that order.
  if (FIRST_PHASE_HOMING.happen()) {
    letter->setTracksPlayer(true);
  }
  launch(letter, anyRow());
}

void BossFinal::attack2() {
  EvilCharacter* letter = hostileLetter();
  if (SECOND_PHASE_HOMING.happen()) {
    letter->setTracksPlayer(true);
  }
  launch(letter, anyRow());
}

void BossFinal::attack3() {
  EvilCharacter* letter = hostileLetter();
  launch(letter, getPosition().getY() + drawBelow(5) - 2);
}

void BossFinal::laser() {
  // The second coin is tossed whatever the first showed, after the first letter's own draws.
  if (LASER_SHOT.happen()) {
    launch(hostileLetter(), getPosition().getY() - LASER_OFFSET);
  }
  if (LASER_SHOT.happen()) {
    launch(hostileLetter(), getPosition().getY() + LASER_OFFSET);
  }
}

void BossFinal::lostHitPoint() {
  stepsSinceCapture = 0;
  stepsSinceAttack = 0;
}

void BossFinal::explode() {
  new FinalBossExplosion(getPosition());
}

void BossFinal::outlast(Object* object) {
  if (object->getTypeId() == STAR_TYPE_ID) {
    Star* star = dynamic_cast<Star*>(object);
    if (star != nullptr) {
      star->removeHyper();
    }
  }
}
