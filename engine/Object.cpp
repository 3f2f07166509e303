/*
 * Ties an object to the world: the constructor enters it in the world manager, and the destructor
 * takes back its event registrations before removing it. Setters for position, altitude,
 * solidness, box and persistence call the scene graph first and store the value afterwards, so the
 * object still reports its old state during that call. Each registration is kept both by the
 * manager that sends the event and in the object's own list, which the destructor works from. Type
 * texts share one table, and velocityStep turns fractional speeds into whole cells.
 */
#include "engine/Object.h"

#include <cmath>
#include <deque>
#include <utility>

#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"

namespace {

// The manager that keeps registrations for a type: the game loop sends steps, the input
// manager keys and clicks, and the world manager everything else.
Manager& managerFor(int eventType) {
  if (eventType == STEP_EVENT_ID) {
    return GameManager::getInstance();
  }
  if (eventType == KEYBOARD_EVENT_ID || eventType == MOUSE_EVENT_ID) {
    return InputManager::getInstance();
  }
  return WorldManager::getInstance();
}

// The type texts by number; a deque keeps each text where it is as the table grows.
std::deque<std::string>& typeNames() {
  static std::deque<std::string> names = {"Object"};
  return names;
}

}  // namespace

// Gives a text its existing number, or appends it and returns the new last place. Nothing is ever
// removed, so a number stays good for the whole run; "Object" is 0 and the first other text gets
// 1.
int objectTypeId(const std::string& text) {
  std::deque<std::string>& names = typeNames();
  for (size_t id = 0; id < names.size(); id++) {
    if (names[id] == text) {
      return static_cast<int>(id);
    }
  }
  names.push_back(text);
  return static_cast<int>(names.size()) - 1;
}

const std::string& objectTypeName(int id) {
  const std::deque<std::string>& names = typeNames();
  if (id < 0 || static_cast<size_t>(id) >= names.size()) {
    // A number outside the table reads as "Object", the entry the table starts with.
    return names.front();
  }
  return names[static_cast<size_t>(id)];
}

Object::Object()
    : type(0),
      position(),
      altitude(0),
      xVelocity(0),
      xVelocityCountdown(0),
      yVelocity(0),
      yVelocityCountdown(0),
      solidness(SOLID_BLOCKING),
      sprite(nullptr),
      centered(true),
      spriteIndex(0),
      spriteSlowdown(1),
      spriteSlowdownCount(0),
      box(),
      persistent(false),
      registeredEventCount(0) {
  // The field initialisers have run by now, so the world receives an object with its default
  // altitude, box and solidness in place.
  WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
  // Each call removes one entry, so this walks the registrations from the last to the first.
  while (registeredEventCount > 0) {
    unregisterType(registeredEvents[registeredEventCount - 1]);
  }
  WorldManager::getInstance().removeObject(this);
}

int Object::eventHandler(Event* event) {
  LogManager& log = LogManager::getInstance();
  log.writeLog("Object::eventHandler: Object received event!\n");
  if (event->getTypeId() == STEP_EVENT_ID) {
    setPosition(Position(position.getX() + 1, position.getY()));
    log.writeLog("Object::eventHandler: Object set position (%d, %d)!\n", position.getX(),
                 position.getY());
  }
  return 1;
}

void Object::draw() {
  if (sprite == nullptr) {
    return;
  }
  GraphicsManager::getInstance().drawFrame(position, sprite->getFrame(spriteIndex), centered,
                                           sprite->getColor());
  // A slowdown of 0 freezes the animation on the current frame. With 3, the count goes 1, 2 and
  // back to 0, and every third draw moves to the next frame, returning to frame 0 after the last.
  if (spriteSlowdown == 0) {
    return;
  }
  int count = spriteSlowdownCount + 1;
  if (count >= spriteSlowdown) {
    count = 0;
    spriteIndex++;
    if (spriteIndex >= sprite->getFrameCount()) {
      spriteIndex = 0;
    }
  }
  spriteSlowdownCount = count;
}

void Object::setType(std::string newType) {
  type = objectTypeId(newType);
}

const std::string& Object::getType() const {
  return objectTypeName(type);
}

void Object::setPosition(Position newPosition) {
  // The scene graph files solid objects by place, under the position still stored here.
  WorldManager::getInstance().getSceneGraph()->updatePosition(this, newPosition);
  position = newPosition;
}

Position Object::getPosition() const {
  return position;
}

int Object::registerInterest(std::string eventType) {
  // Tested before the manager is told: a registration without a record here would outlive the
  // object, as the destructor undoes only what is recorded. Registering twice for one type takes
  // two places.
  if (registeredEventCount == MAX_OBJECT_EVENTS) {
    return -1;
  }
  const int id = eventTypeId(eventType);
  managerFor(id).registerInterest(this, id);
  registeredEvents[registeredEventCount] = id;
  registeredEventCount++;
  return 0;
}

int Object::unregisterInterest(std::string eventType) {
  // A type never named has no registration anywhere.
  const int id = knownEventTypeId(eventType);
  if (id < 0) {
    return 0;
  }
  unregisterType(id);
  return 0;
}

void Object::unregisterType(int id) {
  managerFor(id).unregisterInterest(this, id);
  // Drops one record to match the one registration the manager removes, and keeps the others in
  // order. With 3, 5, 3 recorded, removing 3 leaves 5, 3, so the second registration still stands.
  for (int i = 0; i < registeredEventCount; i++) {
    if (registeredEvents[i] == id) {
      for (int j = i; j + 1 < registeredEventCount; j++) {
        registeredEvents[j] = registeredEvents[j + 1];
      }
      registeredEventCount--;
      break;
    }
  }
}

int Object::setAltitude(int newAltitude) {
  if (!valueInRange(newAltitude, 0, MAX_ALTITUDE)) {
    return -1;
  }
  // The scene graph finds the object's current list by the altitude still stored here.
  WorldManager::getInstance().getSceneGraph()->updateAltitude(this, newAltitude);
  altitude = newAltitude;
  return 0;
}

int Object::getAltitude() const {
  return altitude;
}

void Object::setXVelocity(float velocity) {
  xVelocity = velocity;
}

float Object::getXVelocity() const {
  return xVelocity;
}

void Object::setYVelocity(float velocity) {
  yVelocity = velocity;
}

float Object::getYVelocity() const {
  return yVelocity;
}

int Object::getXVelocityStep() {
  return velocityStep(xVelocity, xVelocityCountdown);
}

int Object::getYVelocityStep() {
  return velocityStep(yVelocity, yVelocityCountdown);
}

bool Object::isSolid() const {
  return solidness == SOLID_BLOCKING || solidness == SOLID_NONBLOCKING;
}

int Object::setSolidness(Solidness newSolidness) {
  // An unchanged value is reported as -1 and the scene graph is not called.
  if (newSolidness == solidness) {
    return -1;
  }
  WorldManager::getInstance().getSceneGraph()->updateSolidness(this, newSolidness);
  solidness = newSolidness;
  return 0;
}

Solidness Object::getSolidness() const {
  return solidness;
}

Position Object::centredCorner() const {
  if (!centered || sprite == nullptr) {
    return Position(0, 0);
  }
  // The corner is relative to the object's position. A sprite 5 wide and 3 high gives (-2, -1),
  // with equal room on both sides; one 4 wide also starts at -2 and has one column fewer on the
  // right.
  return Position(-(sprite->getWidth() / 2), -(sprite->getHeight() / 2));
}

void Object::setSprite(Sprite* newSprite) {
  // This form also restarts the animation at frame 0 and holds it there until setSpriteSlowdown is
  // given another value. The two-argument form leaves the frame and slowdown alone.
  setSprite(newSprite, true);
  spriteIndex = 0;
  spriteSlowdown = 0;
}

void Object::setSprite(Sprite* newSprite, bool setBox) {
  sprite = newSprite;
  if (setBox && sprite != nullptr) {
    // The sprite is stored above because centredCorner measures it. The parameter hides the method
    // of the same name, hence the explicit this. Without a sprite, or when no box is wanted, the
    // object gets a default Box.
    this->setBox(Box(centredCorner(), sprite->getWidth(), sprite->getHeight()));
  } else {
    this->setBox(Box());
  }
}

Sprite* Object::getSprite() const {
  return sprite;
}

void Object::setCentered(bool newCentered) {
  if (newCentered == centered) {
    return;
  }
  // Must change before centredCorner reads it. Only the corner of the box is replaced, by (0, 0)
  // when centring is turned off; its size stays, even if it was set by hand.
  centered = newCentered;
  Box moved = box;
  moved.setCorner(centredCorner());
  setBox(moved);
}

bool Object::isCentered() const {
  return centered;
}

void Object::setSpriteIndex(int index) {
  spriteIndex = index;
}

int Object::getSpriteIndex() const {
  return spriteIndex;
}

void Object::setSpriteSlowdown(int slowdown) {
  spriteSlowdown = slowdown;
}

int Object::getSpriteSlowdown() const {
  return spriteSlowdown;
}

void Object::setSpriteSlowdownCount(int count) {
  spriteSlowdownCount = count;
}

int Object::getSpriteSlowdownCount() const {
  return spriteSlowdownCount;
}

void Object::setBox(Box newBox) {
  WorldManager::getInstance().getSceneGraph()->updateBox(this, newBox);
  box = newBox;
}

Box Object::getBox() const {
  return box;
}

int Object::setPersistence(bool newPersistent) {
  // The flag follows only when the scene graph accepts the change, so the two keep agreeing.
  if (WorldManager::getInstance().getSceneGraph()->updatePersistence(this, newPersistent) != 0) {
    return -1;
  }
  persistent = newPersistent;
  return 0;
}

bool Object::isPersistent() const {
  return persistent;
}

Box getWorldBox(Box box, Position position) {
  // The object's box is stored relative to its position: a corner of (-2, -1) at position (10, 5)
  // becomes (8, 4). The box is passed by value, so the object's own stays untouched.
  const Position corner = box.getCorner();
  box.setCorner(Position(corner.getX() + position.getX(), corner.getY() + position.getY()));
  return box;
}

Box getWorldBox(const Object* object) {
  return getWorldBox(object->getBox(), object->getPosition());
}

namespace {

// Below this a double's whole part is what a cast to int gives.
const double WHOLE_CAST_LIMIT = 1e9;

}  // namespace

// The countdown holds how much of a cell is left before the next move, and is carried from call to
// call, one for each axis. At speed 0.25 from a countdown of 0, the first call moves one cell and
// leaves 0.75; the next two move none, and the fourth reaches 0 and moves again.
int velocityStep(float velocity, float& countdown) {
  if (velocity == 0) {
    // The countdown is left alone, so an object that stops and starts again goes on from the same
    // fraction.
    return 0;
  }
  countdown -= std::fabs(velocity);
  if (countdown > 0) {
    return 0;
  }
  const float reach = 1.0f - countdown;
  // The whole cells reached and the fraction of a cell carried to the next frame: what floor
  // and fmod(countdown, 1.0) give, to the bit, without the library calls. Reach is at least 1
  // and the countdown at most 0, and a double less its whole part loses nothing.
  const double reached = static_cast<double>(reach);
  const double carried = static_cast<double>(countdown);
  const bool small = reached < WHOLE_CAST_LIMIT && carried > -WHOLE_CAST_LIMIT;
  const int cells = small ? static_cast<int>(reached) : static_cast<int>(std::floor(reached));
  const double whole = small ? static_cast<double>(static_cast<int>(carried)) : std::trunc(carried);
  // Puts the countdown back above 0 and at most 1. At speed 2.5 from 0 it falls to -2.5: reach is
  // 3.5, so 3 cells are moved, and -2.5 + 2 + 1 leaves 0.5. The following calls move 3, 2, 3 and 2
  // cells, which keeps the average at 2.5.
  countdown = static_cast<float>(carried - whole + 1.0);
  // The sign comes in only here; the countdown works on the size of the speed, so both directions
  // move at the same pace.
  return velocity < 0 ? -cells : cells;
}
