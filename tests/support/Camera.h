#ifndef TESTS_SUPPORT_CAMERA_H
#define TESTS_SUPPORT_CAMERA_H

#include <set>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "tests/support/Probe.h"

class Object;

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

#endif  // TESTS_SUPPORT_CAMERA_H
