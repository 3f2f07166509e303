/*
 * Leaves its start and its events to PowerupHandler, so that only the type name and the glyph are
 * set here.
 */
#include "gameplay/PowerupWildcard.h"

#include "engine/GraphicsManager.h"
#include "gameplay/PowerupHandler.h"

PowerupWildcard::PowerupWildcard() {
  setType("PowerupWildcard");
  PowerupHandler::launch(this);
}

int PowerupWildcard::eventHandler(Event* event) {
  return PowerupHandler::powerupEvent(this, event);
}

void PowerupWildcard::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), '*', COLOR_GREEN_ON_BLACK);
}
