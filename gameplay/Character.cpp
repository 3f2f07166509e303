#include "gameplay/Character.h"

#include <string>

#include "engine/Box.h"
#include "engine/Event.h"
#include "engine/EventCollision.h"
#include "engine/EventOut.h"
#include "engine/GraphicsManager.h"
#include "engine/Position.h"
#include "engine/WorldManager.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"

namespace {

// Rows a start search may draw before it settles on an occupied cell.
const int START_ROWS = 100;

// Whether the letter would touch no solid object on some column of the start band on that row;
// only looks, so nothing is drawn.
bool hasFreeColumn(Object* letter, int row, int columns) {
  const WorldManager& world = WorldManager::getInstance();
  const int last = (columns > 0 ? columns : 1) + 1;
  for (int column = 2; column <= last; column++) {
    if (world.isCollision(letter, Position(column, row)).isEmpty()) {
      return true;
    }
  }
  return false;
}

}  // namespace

Character::Character() : letter(' ') {
  setType(CHARACTER_TYPE);
  setAltitude(2);
  setSolidness(SOLID_NONBLOCKING);
  moveToStart();
  letter = LETTERS[drawBelow(LETTER_COUNT)];
}

Character::Character(char c) : letter(' ') {
  setType(CHARACTER_TYPE);
  setAltitude(2);
  moveToStart();
  letter = c;
}

Character::Character(bool notSolid) : letter(' ') {
  setType(CHARACTER_TYPE);
  setAltitude(2);
  setSolidness(notSolid ? NOT_SOLID : SOLID_NONBLOCKING);
  moveToStart();
  letter = LETTERS[drawBelow(LETTER_COUNT)];
}

int Character::eventHandler(Event* event) {
  const int kind = event->getTypeId();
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

void Character::draw() {
  GraphicsManager::getInstance().drawCh(getPosition(), letter, COLOR_WHITE_ON_BLACK);
}

void Character::out() {
  if (getPosition().getX() < 0) {
    WorldManager::getInstance().markForDelete(this);
  }
}

void Character::moveToStart() {
  WorldManager& world = WorldManager::getInstance();
  const Box boundary = world.getBoundary();
  const int columns = boundary.getHorizontal() - 4;
  const int rows = boundary.getVertical() - 6;
  Position start;
  for (int row = 0; row < START_ROWS; row++) {
    start.setX(drawBelow(columns) + 2);
    start.setY(drawBelow(rows) + 5);
    // The draws are column, row, then one column per taken cell. Only a row whose every column
    // is taken would keep that going for ever, so only such a row makes the search draw anew.
    if (!world.isCollision(this, start).isEmpty() && !hasFreeColumn(this, start.getY(), columns)) {
      continue;
    }
    while (!world.isCollision(this, start).isEmpty()) {
      start.setX(drawBelow(columns) + 2);
    }
    world.moveObject(this, start);
    return;
  }
  // Nowhere is free. Moving onto the taken cell would hand out collisions from inside the
  // constructor (and a blocking letter would be refused and stay in the corner), so the letter
  // is simply put on the last cell drawn.
  setPosition(start);
}

void Character::hit(EventCollision* collision) {
  Object* first = collision->getObject1();
  Object* second = collision->getObject2();
  if (first->getTypeId() == CHARACTER_TYPE_ID && second->getTypeId() == CHARACTER_TYPE_ID) {
    return;
  }
  // The hero has already raised the captured letter from its own handler; the letter only
  // has to go.
  if (first->getTypeId() == HERO_TYPE_ID) {
    WorldManager::getInstance().markForDelete(second);
  } else if (second->getTypeId() == HERO_TYPE_ID) {
    WorldManager::getInstance().markForDelete(first);
  }
}

char Character::getChar() const {
  return letter;
}

void Character::setChar(char c) {
  letter = c;
}
