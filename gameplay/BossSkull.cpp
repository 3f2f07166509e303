#include "gameplay/BossSkull.h"

#include "engine/Box.h"
#include "engine/WorldManager.h"
#include "gameplay/BossExplosion.h"
#include "gameplay/BossPictures.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"

namespace {

// The skull drifts on every this many steps and may attack on the steps between.
const int MOVE_INTERVAL = 4;
// On a step between drifts it attacks (s - 1) times in 200 after waiting s steps: never on the
// step after an attack, surely from the 201st.
const Boss::WaitingOdds ATTACK = {200, 200};
// An attack fires a hostile A 13 times in 15, otherwise a friendly letter...
const Boss::Odds HOSTILE_SHOT = {13, 15};
// ...and a hostile A homes in on the hero 2 times in 10.
const Boss::Odds HOMING_SHOT = {2, 10};
// The skull never drifts above this row, where the displays are.
const int TOP_ROW = 4;
// Letters always leave from this column, wherever the skull or the screen edge is.
const int FIRING_COLUMN = 60;

const BossPictures PICTURES("BossSkull", "skull1", "skull2", "skull3");

Position hoveringPlace() {
  const Box boundary = WorldManager::getInstance().getBoundary();
  return Position(5 * boundary.getHorizontal() / 6, boundary.getVertical() / 2);
}

}  // namespace

BossSkull::BossSkull()
    : Boss(BOSS_SKULL_TYPE, "BossSkull::BossSkull: Made the Boss!\n", PICTURES, hoveringPlace()),
      stepsSinceAttack(0),
      moveCountdown(MOVE_INTERVAL) {}

void BossSkull::step() {
  stepsSinceAttack++;
  moveCountdown--;
  if (moveCountdown > 0) {
    if (ATTACK.due(stepsSinceAttack)) {
      attack();
      stepsSinceAttack = 0;
    }
    return;
  }
  moveCountdown = MOVE_INTERVAL;
  moveY(drawBelow(3) - 1);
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
  if (HOSTILE_SHOT.happen()) {
    EvilCharacter* hostile = hostileLetter();
    // Drawn after the letter has taken its own start-cell draws.
    if (HOMING_SHOT.happen()) {
      hostile->setTracksPlayer(true);
    }
    letter = hostile;
  } else {
    letter = friendlyLetter();
  }
  WorldManager::getInstance().moveObject(letter, Position(FIRING_COLUMN, getPosition().getY()));
}

void BossSkull::explode() {
  new BossExplosion(getPosition());
}
