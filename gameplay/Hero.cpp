/*
 * Turns key and collision events into the hero's moves, captures, shield changes and death. Arrow
 * keys go through kbd to the move methods, which check the target cell before asking the world to
 * move the hero. A collision goes first to addLetter, which announces a captured letter to the
 * world, then to hit, which deals with hostile letters and powerups. Both q and an unshielded hit
 * end in die, which hands over to a LevelChange screen; the dead flag keeps that from happening
 * twice.
 */
#include "gameplay/Hero.h"

#include "engine/EventCollision.h"
#include "engine/EventKeyboard.h"
#include "engine/GraphicsManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/Character.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/Star.h"

namespace {

const int KEY_CODE_QUIT = 'q';

const int SHIELD_POINTS = 2;
const int STARS_AT_DEATH = 30;
const int TOP_ROW = 4;

// The other object of a collision with the given type (by number), or null.
Object* touched(const EventCollision* collision, int type) {
  // Object 1 is tested first, so if both objects had the type, the first would be returned.
  // Callers need not know which side of the contact the hero is on.
  if (collision->getObject1()->getTypeId() == type) {
    return collision->getObject1();
  }
  if (collision->getObject2()->getTypeId() == type) {
    return collision->getObject2();
  }
  return nullptr;
}

void announce(char letter) {
  // The event lives on the stack, so it is valid only until onEvent returns.
  EventCapturedLetter captured;
  captured.setCapturedLetter(letter);
  WorldManager::getInstance().onEvent(&captured);
}

void spriteMissing(const char* label) {
  LogManager::getInstance().writeLog("Hero::Hero(): Warning! Sprite '%s' not found", label);
}

}  // namespace

Hero::Hero() : shieldCount(0), dead(false) {
  LogManager::getInstance().writeLog("Hero::Hero(): Made the hero!\n");
  registerInterest(KEYBOARD_EVENT);
  setType(HERO_TYPE);
  Sprite* plain = ResourceManager::getInstance().getSprite("hashtag");
  if (plain != nullptr) {
    setSprite(plain);
    setSpriteSlowdown(0);
  } else {
    spriteMissing("hashtag");
  }
  // Integer division: a world 24 rows high puts the hero on row 12.
  setPosition(Position(7, WorldManager::getInstance().getBoundary().getVertical() / 2));
  setAltitude(0);
  shieldCount = 0;
}

Hero::~Hero() {
  LogManager::getInstance().writeLog("Hero::~Hero: Hero is deleted! \n");
}

void Hero::draw() {
  Object::draw();
  GraphicsManager::getInstance().setFocus(getWorldBox(this));
}

int Hero::eventHandler(Event* event) {
  const int kind = event->getTypeId();
  if (kind == KEYBOARD_EVENT_ID) {
    kbd(static_cast<EventKeyboard*>(event));
    return 1;
  }
  if (kind == COLLISION_EVENT_ID) {
    // The letter is announced before the hit is judged.
    addLetter(static_cast<EventCollision*>(event));
    hit(static_cast<EventCollision*>(event));
    return 1;
  }
  return 0;
}

void Hero::kbd(EventKeyboard* key) {
  switch (key->getKey()) {
    case KEY_CODE_DOWN:
      moveY(1);
      break;
    case KEY_CODE_UP:
      moveY(-1);
      break;
    case KEY_CODE_LEFT:
      moveX(-1);
      break;
    case KEY_CODE_RIGHT:
      moveX(1);
      break;
    case KEY_CODE_QUIT:
      // Once the level is won the hero is out of play and cannot give up.
      if (getSolidness() != NOT_SOLID) {
        die();
      }
      break;
    default:
      break;
  }
}

void Hero::moveX(int dx) {
  WorldManager& world = WorldManager::getInstance();
  const Position target(getPosition().getX() + dx, getPosition().getY());
  // With a horizontal extent of 80, columns 1 to 79 are allowed; a step to 0 or 80 is dropped and
  // the hero stays put.
  if (target.getX() > 0 && target.getX() < world.getBoundary().getHorizontal()) {
    world.moveObject(this, target);
  }
}

void Hero::moveY(int dy) {
  WorldManager& world = WorldManager::getInstance();
  const Position target(getPosition().getX(), getPosition().getY() + dy);
  if (target.getY() >= TOP_ROW && target.getY() < world.getBoundary().getVertical()) {
    world.moveObject(this, target);
  }
}

void Hero::addLetter(EventCollision* collision) {
  const Object* letter = touched(collision, CHARACTER_TYPE_ID);
  if (letter != nullptr) {
    announce(static_cast<const Character*>(letter)->getChar());
  }
}

void Hero::hit(EventCollision* collision) {
  LogManager& log = LogManager::getInstance();
  if (touched(collision, EVIL_CHARACTER_TYPE_ID) != nullptr) {
    // The point is taken before the tests. From 2 points, the first hit leaves 1, the second
    // leaves 0 and restores the plain picture, and the third gives -1 and kills. Without a shield,
    // the first hit already gives -1.
    shieldCount--;
    if (shieldCount == 0) {
      Sprite* plain = ResourceManager::getInstance().getSprite("hashtag");
      if (plain != nullptr) {
        log.writeLog("Hero::Hit(): Setting sprite back to Hashtag\n");
        log.writeLog("Hero::Hit(): Shield Count is %d\n", shieldCount);
        setSprite(plain);
        log.writeLog("Hero::Hit(): Sprite is %s\n", getSprite()->getLabel().c_str());
        setSpriteSlowdown(0);
      } else {
        spriteMissing("hashtag");
      }
    }
    if (shieldCount < 0) {
      die();
    }
    return;
  }
  if (touched(collision, POWERUP_SHIELD_TYPE_ID) != nullptr) {
    // Set, not added: a second shield picked up with 1 point left brings the count back to 2, not
    // 3.
    shieldCount = SHIELD_POINTS;
    Sprite* shielded = ResourceManager::getInstance().getSprite("hashtag-shield");
    if (shielded != nullptr) {
      setSprite(shielded);
      setSpriteSlowdown(4);
    } else {
      spriteMissing("hashtag-shield");
    }
    return;
  }
  if (touched(collision, POWERUP_WILDCARD_TYPE_ID) != nullptr) {
    announce('*');
  }
}

void Hero::die() {
  // Two hostile letters in one move, or q and a hit in one frame, end the game once.
  if (dead) {
    return;
  }
  // Set before the screen is made, so any later call returns early without more stars or another
  // LevelChange.
  dead = true;
  for (int i = 0; i < STARS_AT_DEATH; i++) {
    new Star(getPosition());
  }
  WorldManager::getInstance().markForDelete(this);
  // The game-over destination makes the level handler look up where the current level leads after
  // a loss.
  new LevelChange(GAME_OVER_LEVEL);
}
