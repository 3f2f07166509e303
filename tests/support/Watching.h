#ifndef TESTS_SUPPORT_WATCHING_H
#define TESTS_SUPPORT_WATCHING_H

#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Position.h"
#include "tests/support/Probe.h"
#include "tests/support/Terminal.h"

class Object;

// A one-cell solid stand-in of the given type, at a cell: "Hero" for the hero, a powerup's
// type for a powerup.
Probe* thingAt(const std::string& type, Position at);
Probe* heroAt(Position at);
// A solid object covering `width` by `height` cells from (x, y).
Probe* block(int x, int y, int width, int height, std::string type = "Probe",
             Solidness solidness = SOLID_BLOCKING);

// The numbers random() gives after srandom(seed), handed out in order; the generator is seeded
// afresh so that the game draws the very same numbers.
class Draws {
 public:
  Draws(unsigned seed, int count);
  // The next number; a test that asks for more than it drew fails.
  long next();

 private:
  std::vector<long> values;
  size_t at = 0;
};

// What was new in the world at the moment of a frame's step when the camera's turn came, that
// is after every object registered before it: the letters a boss fired, the stars an explosion
// threw, seen where they were made, before the world moved them.
struct Sighting {
  Object* object;
  std::string type;
  Position at;
  float xVelocity;
  float yVelocity;
};

// The sightings of one type, in the order they were made.
std::vector<Sighting> only(const std::vector<Sighting>& sightings, const std::string& type);
// The letters among them, friendly and hostile, in the order they were made.
std::vector<Sighting> letters(const std::vector<Sighting>& sightings);

// Watches what objects appear during the step of each frame it runs.
class Camera {
 public:
  Camera();
  // Runs one frame and returns what was new at its step.
  std::vector<Sighting> frame();

 private:
  void look();

  Probe* probe;
  std::set<const Object*> before;
  std::vector<Sighting> seen;
};

// Checks that the frame of its picture the object showed in the last frame drawn stands
// centred on its position, cell by cell as the player sees it.
void expectPicture(Terminal& terminal, const Object* object, const char* label);

#endif  // TESTS_SUPPORT_WATCHING_H
