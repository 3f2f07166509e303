#include "gameplay/EvilCharacter.h"

#include <cmath>
#include <string>

#include "engine/Box.h"
#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/Position.h"
#include "engine/WorldManager.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"

namespace {

const double HOMING_SPEED = 0.85;
// Screen widths a start search may step to the right before it gives up on a free cell.
const int START_WIDTHS = 4;

// One axis of the drift: 0.8, 0.4, 0.267 ... 0.08 cells a frame, worked out in double
// precision, negative when the coin came up 1.
float drift(int coin) {
  const double speed = 0.8 / static_cast<double>(drawBelow(10) + 1);
  return static_cast<float>(coin == 1 ? -speed : speed);
}

bool isLetter(const Object* object) {
  const int type = object->getTypeId();
  return type == CHARACTER_TYPE_ID || type == EVIL_CHARACTER_TYPE_ID;
}

}  // namespace

EvilCharacter::EvilCharacter(int index, bool vanishOnOut)
    : alphabet(LETTERS),
      letterIndex(index),
      destroyOnOut(vanishOnOut),
      tracksPlayer(false),
      trackCountdown(0) {
  setType(EVIL_CHARACTER_TYPE);
  setAltitude(1);
  registerInterest(STEP_EVENT);
  setSolidness(SOLID_NONBLOCKING);
  moveToStart();
}

EvilCharacter::EvilCharacter()
    : alphabet(LETTERS),
      letterIndex(0),
      destroyOnOut(false),
      tracksPlayer(false),
      trackCountdown(0) {
  setType(EVIL_CHARACTER_TYPE);
  setAltitude(1);
  // Both coins come before either speed; a seeded level depends on this order of draws.
  const int xCoin = drawBelow(2);
  const int yCoin = drawBelow(2);
  setXVelocity(drift(xCoin));
  setYVelocity(drift(yCoin));
  registerInterest(STEP_EVENT);
  setSolidness(SOLID_NONBLOCKING);
  letterIndex = drawBelow(26);
  moveToStart();
}

int EvilCharacter::eventHandler(Event* event) {
  const int kind = event->getTypeId();
  if (kind == STEP_EVENT_ID) {
    move();
    return 1;
  }
  if (kind == OUT_EVENT_ID) {
    out();
    return 1;
  }
  if (kind == COLLISION_EVENT_ID) {
    hit(static_cast<EventCollision*>(event));
    return 1;
  }
  return 0;
}

void EvilCharacter::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), getChar(), COLOR_RED_ON_BLACK);
}

void EvilCharacter::move() {
  if (!tracksPlayer) {
    return;
  }
  // Never below 0, so a long wait for a hero cannot wrap the count round.
  if (trackCountdown > 0) {
    trackCountdown--;
  }
  if (trackCountdown > 0) {
    return;
  }

  // The last hero in the world's order, should there ever be more than one.
  const ObjectList heroes = objectsOfType(HERO_TYPE);
  if (heroes.isEmpty()) {
    return;
  }
  Position hero;
  for (ObjectListIterator walk = heroes.createIterator(); !walk.isDone(); walk.next()) {
    hero = walk.currentObject()->getPosition();
  }

  const int dx = hero.getX() - getPosition().getX();
  const int dy = hero.getY() - getPosition().getY();
  const float d = static_cast<float>(
      std::pow(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy, 0.5));
  // Standing on the hero's own cell there is no direction to take, so the letter flies on.
  if (d > 0) {
    setXVelocity(static_cast<float>((dx / d) * HOMING_SPEED));
    setYVelocity(static_cast<float>((dy / d) * HOMING_SPEED));
  }
  trackCountdown = static_cast<int>(GameManager::getInstance().getFrameTime() * 1.5);
}

void EvilCharacter::out() {
  if (destroyOnOut) {
    WorldManager::getInstance().markForDelete(this);
    return;
  }
  const Box boundary = WorldManager::getInstance().getBoundary();
  const int right = boundary.getHorizontal();
  const int bottom = boundary.getVertical();
  // Each test sees the position the one before it left, so a corner exit turns both axes.
  Position p = getPosition();
  if (p.getX() < 0) {
    p.setX(1);
    setXVelocity(-getXVelocity());
  }
  if (p.getX() > right - 1) {
    p.setX(right - 2);
    setXVelocity(-getXVelocity());
  }
  if (p.getY() < 0) {
    p.setY(1);
    setYVelocity(-getYVelocity());
  }
  if (p.getY() > bottom - 1) {
    p.setY(bottom - 2);
    setYVelocity(-getYVelocity());
  }
  setPosition(p);
}

void EvilCharacter::moveToStart() {
  WorldManager& world = WorldManager::getInstance();
  const Box boundary = world.getBoundary();
  const int columns = boundary.getHorizontal();
  const int x = drawBelow(columns);
  const int y = drawBelow(boundary.getVertical() - 4) + 4;
  // Solid boxes could in principle reach ever further right, so the steps are bounded.
  const int steps = START_WIDTHS * (columns > 0 ? columns : 1);
  for (int step = 0; step <= steps; step++) {
    const Position start(x + step, y);
    if (world.isCollision(this, start).isEmpty()) {
      world.moveObject(this, start);
      return;
    }
  }
  // Nowhere is free. Moving onto a taken cell would destroy the letter by the contact at once,
  // so it is simply put on the cell drawn, which is on the screen.
  setPosition(Position(x, y));
}

void EvilCharacter::hit(EventCollision* collision) {
  if (isLetter(collision->getObject1()) && isLetter(collision->getObject2())) {
    return;
  }
  WorldManager::getInstance().markForDelete(this);
}

char EvilCharacter::getChar() const {
  if (letterIndex < 0 || letterIndex >= static_cast<int>(alphabet.size())) {
    return '?';
  }
  return alphabet[static_cast<size_t>(letterIndex)];
}

void EvilCharacter::setTracksPlayer(bool track) {
  tracksPlayer = track;
}
