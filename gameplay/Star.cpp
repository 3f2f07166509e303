#include "gameplay/Star.h"

#include <string>

#include "engine/Box.h"
#include "engine/Event.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/GraphicsManager.h"
#include "engine/WorldManager.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"

namespace {

// Steps during which a wrapping star keeps speeding up.
const int ACCELERATION_STEPS = 59;
// Columns beyond the right edge over which a wrapping star re-enters.
const int REENTRY_SPREAD = 20;

}  // namespace

Star::Star() : hyper(true), stepCount(0) {
  setType(STAR_TYPE);
  setSolidness(NOT_SOLID);
  setXVelocity(static_cast<float>(-0.5 / static_cast<double>(drawBelow(7) + 1)));
  setAltitude(4);
  const Box boundary = WorldManager::getInstance().getBoundary();
  // The row is drawn before the column: seeded runs depend on that order.
  const int y = drawBelow(boundary.getVertical());
  const int x = drawBelow(boundary.getHorizontal()) + 20;
  setPosition(Position(x, y));
  registerInterest(STEP_EVENT);
}

Star::Star(Position start) : hyper(false), stepCount(0) {
  setType(STAR_TYPE);
  setSolidness(NOT_SOLID);
  const int across = drawBelow(7) - 3;
  const int down = drawBelow(7) - 3;
  // A star that stood still would stay on the screen for the rest of the level.
  setXVelocity(across == 0 && down == 0 ? 5.0f : static_cast<float>(across));
  setYVelocity(static_cast<float>(down));
  setAltitude(4);
  setPosition(start);
}

int Star::eventHandler(Event* event) {
  const int kind = event->getTypeId();
  if (kind == OUT_EVENT_ID) {
    out();
    return 1;
  }
  if (kind == STEP_EVENT_ID) {
    step();
    return 1;
  }
  return 0;
}

void Star::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), '.', COLOR_WHITE_ON_BLACK);
}

void Star::removeHyper() {
  hyper = false;
}

void Star::out() {
  WorldManager& world = WorldManager::getInstance();
  if (!hyper) {
    world.markForDelete(this);
    return;
  }
  const Box boundary = world.getBoundary();
  const int y = drawBelow(boundary.getVertical());
  const int offset = drawBelow(REENTRY_SPREAD);
  setPosition(Position(boundary.getHorizontal() + offset, y));
}

void Star::step() {
  stepCount++;
  if (stepCount > ACCELERATION_STEPS) {
    return;
  }
  setXVelocity(static_cast<float>(getXVelocity() - 0.05 / static_cast<double>(drawBelow(5) + 1)));
}
