/*
 * Finds the objects that appear during a frame by comparing the world before the frame with the
 * world at the step event. frame() records what exists, then runs one frame; in it the probe's
 * reaction calls look(), which collects the newcomers into the list that frame() returns. The free
 * functions narrow such a list by type and keep its order.
 */
#include "tests/support/Camera.h"

#include "engine/EventStep.h"
#include "engine/Object.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"

std::vector<Sighting> only(const std::vector<Sighting>& sightings, const std::string& type) {
  std::vector<Sighting> kept;
  for (const Sighting& sighting : sightings) {
    if (sighting.type == type) {
      kept.push_back(sighting);
    }
  }
  return kept;
}

std::vector<Sighting> letters(const std::vector<Sighting>& sightings) {
  std::vector<Sighting> kept;
  for (const Sighting& sighting : sightings) {
    if (sighting.type == "Character" || sighting.type == "EvilCharacter") {
      kept.push_back(sighting);
    }
  }
  return kept;
}

Camera::Camera() : probe(new Probe("camera")) {
  probe->setSolidness(NOT_SOLID);
  probe->registerInterest(STEP_EVENT);
  // The reaction captures this, so the camera must stay at its address while the probe can still
  // receive steps.
  probe->react = [this](Event*) { look(); };
}

std::vector<Sighting> Camera::frame() {
  before.clear();
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    before.insert(walk.currentObject());
  }
  seen.clear();
  runFrames(1);
  return seen;
}

void Camera::look() {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    Object* object = walk.currentObject();
    // Objects are told apart by address, not type.
    if (before.count(object) == 0 && object != probe) {
      seen.push_back({object, object->getType(), object->getPosition(), object->getXVelocity(),
                      object->getYVelocity()});
    }
  }
}
