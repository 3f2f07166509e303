#include "gameplay/PowerupHandler.h"

#include <string>

#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/WorldManager.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/PowerupShield.h"
#include "gameplay/PowerupWildcard.h"
#include "gameplay/RandomDraw.h"

namespace {

// Draws below this make a wildcard, and below the next a shield.
const int WILDCARD_BELOW = 15;
const int SHIELD_BELOW = 25;
// Rows at the top of the screen that a powerup never starts on.
const int TOP_ROWS = 4;
// How far beyond the right edge of the view a powerup starts.
const int SPAWN_DISTANCE = 10;
// A powerup drifts one column every four steps, leftwards.
const float DRIFT = -0.25f;

bool takenBy(const Object* object) {
  const int type = object->getTypeId();
  return type == HERO_TYPE_ID || type == BOSS_SKULL_TYPE_ID;
}

}  // namespace

PowerupHandler::PowerupHandler() : spawnInterval(0), spawnCountdown(0) {
  setType(POWERUP_HANDLER_TYPE);
  registerInterest(STEP_EVENT);
  spawnInterval = 10 * GameManager::getInstance().getFrameTime();
  spawnCountdown = spawnInterval;
}

int PowerupHandler::eventHandler(Event* event) {
  if (event->getTypeId() != STEP_EVENT_ID) {
    return 0;
  }
  spawnCountdown--;
  // "or less" keeps an interval of 0 drawing on every step instead of never again.
  if (spawnCountdown <= 0) {
    spawnCountdown = spawnInterval;
    createPowerup();
  }
  return 1;
}

void PowerupHandler::createPowerup() {
  const int draw = drawBelow(100);
  // The world owns what is made here; the spawner forgets it at once.
  if (draw < WILDCARD_BELOW) {
    new PowerupWildcard;
  } else if (draw < SHIELD_BELOW) {
    new PowerupShield;
  }
}

Position PowerupHandler::spawnPosition() {
  const int width = WorldManager::getInstance().getView().getHorizontal();
  // The row is drawn from the view's width, not its height, so on a wide terminal most
  // powerups pass below the bottom of the screen.
  const int rows = width - TOP_ROWS;
  // A view too narrow to leave any row below the top four puts the powerup on the first row
  // allowed.
  const int y = drawBelow(rows) + TOP_ROWS;
  return viewToWorld(Position(width + SPAWN_DISTANCE, y));
}

void PowerupHandler::launch(Object* powerup) {
  powerup->setXVelocity(DRIFT);
  powerup->setYVelocity(0);
  powerup->setSolidness(SOLID_NONBLOCKING);
  powerup->setAltitude(0);
  powerup->registerInterest(OUT_EVENT);
  powerup->setPosition(spawnPosition());
}

int PowerupHandler::powerupEvent(Object* powerup, Event* event) {
  const int kind = event->getTypeId();
  if (kind == OUT_EVENT_ID) {
    WorldManager::getInstance().markForDelete(powerup);
    return 1;
  }
  if (kind == COLLISION_EVENT_ID) {
    const EventCollision* collision = static_cast<EventCollision*>(event);
    if (takenBy(collision->getObject1()) || takenBy(collision->getObject2())) {
      WorldManager::getInstance().markForDelete(powerup);
    }
    return 1;
  }
  return 0;
}
