/*
 * Sets up the shield's type and animated picture, then leaves its start, drift and reaction to
 * events to the static functions of PowerupHandler, shared with the wildcard.
 */
#include "gameplay/PowerupShield.h"

#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/PowerupHandler.h"

namespace {

const char SPRITE_LABEL[] = "powerup-shield";
// Draws per frame of the shield's animation.
const int SPRITE_SLOWDOWN = 10;

}  // namespace

PowerupShield::PowerupShield() {
  setType(POWERUP_SHIELD_TYPE);
  Sprite* picture = ResourceManager::getInstance().getSprite(SPRITE_LABEL);
  if (picture == nullptr) {
    LogManager::getInstance().writeLog(
        "PowerupShield::PowerupShield(): Warning! Sprite '%s' not found", SPRITE_LABEL);
  } else {
    setSprite(picture);
    setSpriteSlowdown(SPRITE_SLOWDOWN);
  }
  // Runs with or without a sprite, so a missing picture changes neither the drift nor the number
  // of random draws taken.
  PowerupHandler::launch(this);
}

int PowerupShield::eventHandler(Event* event) {
  return PowerupHandler::powerupEvent(this, event);
}
