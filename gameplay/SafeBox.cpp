/*
 * Makes a short-lived box whose sprite occupies cells while a level is filled, then counts steps
 * until the box marks itself for deletion.
 */
#include "gameplay/SafeBox.h"

#include "engine/Event.h"
#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"
#include "gameplay/ObjectTypes.h"

namespace {

const char SPRITE_LABEL[] = "safebox";

}  // namespace

SafeBox::SafeBox(Position start) : stepsLeft(0) {
  Sprite* picture = ResourceManager::getInstance().getSprite(SPRITE_LABEL);
  if (picture == nullptr) {
    LogManager::getInstance().writeLog("SafeBox::SafeBox(): Warning! Sprite '%s' not found",
                                       SPRITE_LABEL);
  } else {
    // The sprite's size is what keeps letters away, so the box must take it.
    setSprite(picture);
  }
  setPosition(start);
  registerInterest(STEP_EVENT);
  setType(SAFE_BOX_TYPE);
  setSolidness(SOLID_NONBLOCKING);
  setAltitude(0);
  stepsLeft = 1;
}

int SafeBox::eventHandler(Event* event) {
  if (event->getTypeId() == STEP_EVENT_ID) {
    step();
    return 1;
  }
  return 0;
}

// The test comes before the decrement: the first step finds 1 and leaves 0, the second finds 0 and
// marks the box. Testing after it would remove the box one step earlier.
void SafeBox::step() {
  if (stepsLeft <= 0) {
    WorldManager::getInstance().markForDelete(this);
  }
  stepsLeft--;
}
