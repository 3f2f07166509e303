#include "gameplay/PowerupWildcard.h"

#include <string>

#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/GraphicsManager.h"
#include "engine/WorldManager.h"
#include "gameplay/PowerupHandler.h"

namespace {

// One column every four steps, leftwards.
const float DRIFT = -0.25f;

bool takenBy(const Object* object) {
  const std::string type = object->getType();
  return type == "Hero" || type == "BossSkull";
}

}  // namespace

PowerupWildcard::PowerupWildcard() {
  setType("PowerupWildcard");
  setXVelocity(DRIFT);
  setYVelocity(0);
  setSolidness(SOLID_NONBLOCKING);
  setAltitude(0);
  registerInterest(OUT_EVENT);
  setPosition(PowerupHandler::spawnPosition());
}

int PowerupWildcard::eventHandler(Event* event) {
  const std::string kind = event->getType();
  if (kind == OUT_EVENT) {
    WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  if (kind == COLLISION_EVENT) {
    // The hero takes the wildcard's letter from the same event; only removal happens here.
    const EventCollision* collision = static_cast<EventCollision*>(event);
    if (takenBy(collision->getObject1()) || takenBy(collision->getObject2())) {
      WorldManager::getInstance().markForDelete(this);
    }
    return 1;
  }
  return 0;
}

void PowerupWildcard::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), '*', COLOR_GREEN_ON_BLACK);
}
