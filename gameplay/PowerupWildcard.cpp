/*
 * Makes a wildcard that has no sprite and paints its own character in draw(), while
 * PowerupHandler's static functions handle its launch and events.
 */
#include "gameplay/PowerupWildcard.h"

#include "engine/GraphicsManager.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/PowerupHandler.h"

PowerupWildcard::PowerupWildcard() {
  setType(POWERUP_WILDCARD_TYPE);
  PowerupHandler::launch(this);
}

int PowerupWildcard::eventHandler(Event* event) {
  return PowerupHandler::powerupEvent(this, event);
}

void PowerupWildcard::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), '*', COLOR_GREEN_ON_BLACK);
}
