#include "gameplay/PowerupShield.h"

#include <string>

#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"
#include "gameplay/PowerupHandler.h"

namespace {

const char SPRITE_LABEL[] = "powerup-shield";
// Draws per frame of the shield's animation.
const int SPRITE_SLOWDOWN = 10;
// One column every four steps, leftwards.
const float DRIFT = -0.25f;

bool takenBy(const Object* object) {
  const std::string type = object->getType();
  return type == "Hero" || type == "BossSkull";
}

}  // namespace

PowerupShield::PowerupShield() {
  setType("PowerupShield");
  Sprite* picture = ResourceManager::getInstance().getSprite(SPRITE_LABEL);
  if (picture == nullptr) {
    LogManager::getInstance().writeLog(
        "PowerupShield::PowerupShield(): Warning! Sprite '%s' not found", SPRITE_LABEL);
  } else {
    setSprite(picture);
    setSpriteSlowdown(SPRITE_SLOWDOWN);
  }
  setXVelocity(DRIFT);
  setYVelocity(0);
  setSolidness(SOLID_NONBLOCKING);
  setAltitude(0);
  registerInterest(OUT_EVENT);
  setPosition(PowerupHandler::spawnPosition());
}

int PowerupShield::eventHandler(Event* event) {
  const std::string kind = event->getType();
  if (kind == OUT_EVENT) {
    WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  if (kind == COLLISION_EVENT) {
    // The hero takes the shield's effect from the same event; only removal happens here.
    const EventCollision* collision = static_cast<EventCollision*>(event);
    if (takenBy(collision->getObject1()) || takenBy(collision->getObject2())) {
      WorldManager::getInstance().markForDelete(this);
    }
    return 1;
  }
  return 0;
}
