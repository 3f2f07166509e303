#ifndef ENGINE_OBJECT_H
#define ENGINE_OBJECT_H

#include <string>

#include "engine/Box.h"
#include "engine/Position.h"

class Event;
class Sprite;

// Most event types one object can register for.
const int MAX_OBJECT_EVENTS = 30;
// Altitudes run from 0 (drawn last, in front) to MAX_ALTITUDE (drawn first, at the back).
const int MAX_ALTITUDE = 4;

// Every object type's text has a number of its own for the whole run, like event types: equal
// texts, equal numbers, so that game code tells objects apart by comparing numbers. "Object"
// is number 0; any other type gets the next number the first time it is named. Returns the
// type's number.
int objectTypeId(const std::string& type);
// The text of a type's number; the text stays valid for the whole run.
const std::string& objectTypeName(int id);

// How an object takes part in collisions.
enum Solidness {
  SOLID_BLOCKING = 0,     // collides; a move between two blocking objects is refused
  SOLID_NONBLOCKING = 1,  // collides (both get the event) but never stops a move
  NOT_SOLID = 2,          // never collides, and its own moves are never tested
};

// Everything that lives in the game world. Constructing an object puts it into the world at
// once; from then on the world manager owns it: game code never deletes an object but marks it
// with WorldManager::markForDelete. Destruction undoes every registration and takes the object
// out of the world.
class Object {
 public:
  // Type "Object" at (0, 0), solid and blocking, altitude 0, no sprite; enters the world.
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // Unregisters every interest, last first, and leaves the world.
  virtual ~Object();

  // Handles an event; returns 1 when handled, 0 otherwise. The base logs the event and, on a
  // step, moves one column to the right.
  virtual int eventHandler(Event* event);
  // Draws the current sprite frame at the position and advances the animation.
  virtual void draw();

  void setType(std::string type);
  // The type string.
  const std::string& getType() const;
  // The type's number (objectTypeId); the same types have the same numbers.
  int getTypeId() const { return type; }

  // Places the object without any collision or screen test; moving with those is
  // WorldManager::moveObject.
  void setPosition(Position position);
  Position getPosition() const;

  // Registers for an event type with the manager that delivers it; returns 0, or -1 when the
  // object already has MAX_OBJECT_EVENTS registrations.
  int registerInterest(std::string eventType);
  // Undoes one registration of the type; returns 0.
  int unregisterInterest(std::string eventType);

  // Returns 0, or -1 (nothing changed) when the altitude is outside 0 to MAX_ALTITUDE.
  int setAltitude(int altitude);
  int getAltitude() const;

  // Velocities are in cells per frame; negative is left or up.
  void setXVelocity(float velocity);
  float getXVelocity() const;
  void setYVelocity(float velocity);
  float getYVelocity() const;
  // Whole cells to move this frame, by velocityStep (below). Each call advances the fraction
  // carried between frames, so the world update calls each exactly once per frame.
  int getXVelocityStep();
  int getYVelocityStep();

  // True for SOLID_BLOCKING and SOLID_NONBLOCKING.
  bool isSolid() const;
  // Returns 0, or -1 when the object already has that solidness.
  int setSolidness(Solidness solidness);
  Solidness getSolidness() const;

  // The sprite belongs to the resource manager and must not be null. Sets the box to the
  // sprite's size and restarts the animation, frozen until a positive slowdown is set.
  void setSprite(Sprite* sprite);
  // Stores the sprite; with setBox the box takes the sprite's size, without it the box becomes
  // the zero-size default. The animation state is left alone.
  void setSprite(Sprite* sprite, bool setBox);
  Sprite* getSprite() const;

  // Centred objects have sprite and box centred on the position instead of hanging from it.
  void setCentered(bool centered);
  bool isCentered() const;

  void setSpriteIndex(int index);
  int getSpriteIndex() const;
  // Draws per animation step; 0 freezes the animation.
  void setSpriteSlowdown(int slowdown);
  int getSpriteSlowdown() const;
  void setSpriteSlowdownCount(int count);
  int getSpriteSlowdownCount() const;

  // The bounding box; its corner is relative to the position.
  void setBox(Box box);
  Box getBox() const;

  // A persistent object belongs to every level. Returns 0, or -1 when it already has that
  // persistence.
  int setPersistence(bool persistent);
  bool isPersistent() const;

 private:
  // Undoes one registration of the type, by its number.
  void unregisterType(int eventTypeId);
  // The box corner for the sprite when centred: minus half its width and height.
  Position centredCorner() const;

  int type;  // the type's number
  Position position;
  int altitude;
  float xVelocity;
  float xVelocityCountdown;
  float yVelocity;
  float yVelocityCountdown;
  Solidness solidness;
  Sprite* sprite;  // not owned
  bool centered;
  int spriteIndex;
  int spriteSlowdown;
  int spriteSlowdownCount;
  Box box;
  bool persistent;
  // The event types registered for, by number, in the order of registration; at the end, as
  // they are read only when registrations change.
  int registeredEventCount;
  int registeredEvents[MAX_OBJECT_EVENTS];
};

// The box in world cells of an object whose box is `box` when it stands at `position`: the
// corner moved by the position, the extents unchanged. The one rule for where a box lies, for
// the object's present place and for a place it may move to.
Box getWorldBox(Box box, Position position);
// The object's box in world cells, where it stands now.
Box getWorldBox(const Object* object);
// Whole cells to move this frame at `velocity` cells per frame, carrying the fraction left over
// in `countdown` to the next frame. A countdown starts at 0, so a fresh object's first step is
// one cell larger than the rest. The world's moves (Object::getXVelocityStep) use this rule.
int velocityStep(float velocity, float& countdown);

#endif  // ENGINE_OBJECT_H
