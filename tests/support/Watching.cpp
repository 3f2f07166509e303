#include "tests/support/Watching.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Box.h"
#include "engine/EventStep.h"
#include "engine/Frame.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "tests/support/Scenario.h"

Probe* thingAt(const std::string& type, Position at) {
  Probe* thing = new Probe(type);
  thing->setBox(Box(Position(0, 0), 1, 1));
  thing->setPosition(at);
  return thing;
}

Probe* heroAt(Position at) {
  return thingAt("Hero", at);
}

// The box starts at offset (0, 0), so block(10, 5, 3, 2) covers columns 10 to 12 and rows 5 to 6.
Probe* block(int x, int y, int width, int height, std::string type, Solidness solidness) {
  Probe* probe = new Probe(type);
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), width, height));
  if (solidness != SOLID_BLOCKING) {
    probe->setSolidness(solidness);
  }
  return probe;
}

Draws::Draws(unsigned seed, int count) {
  srandom(seed);
  for (int i = 0; i < count; i++) {
    values.push_back(random());
  }
  srandom(seed);
}

// Running out is a non-fatal failure: the test goes on with 0.
long Draws::next() {
  if (at >= values.size()) {
    ADD_FAILURE() << "ran out of draws";
    return 0;
  }
  return values[at++];
}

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

// The callback holds this, so the camera must stay at its address while the probe can still get
// steps.
Camera::Camera() : probe(new Probe("camera")) {
  probe->setSolidness(NOT_SOLID);
  probe->registerInterest(STEP_EVENT);
  probe->react = [this](Event*) { look(); };
}

std::vector<Sighting> Camera::frame() {
  before.clear();
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    before.insert(walk.currentObject());
  }
  // Steps run outside frame() reach look() too, so their sightings are dropped here.
  seen.clear();
  runFrames(1);
  return seen;
}

void Camera::look() {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    Object* object = walk.currentObject();
    if (before.count(object) == 0 && object != probe) {
      // Position and velocity are copied now, because the object may move later in the same frame.
      seen.push_back({object, object->getType(), object->getPosition(), object->getXVelocity(),
                      object->getYVelocity()});
    }
  }
}

void expectPicture(Terminal& terminal, const Object* object, const char* label) {
  Sprite* sprite = object->getSprite();
  ASSERT_NE(sprite, nullptr) << label;
  ASSERT_EQ(sprite->getLabel(), label);
  // A draw that showed a frame for the last time has already moved on to the next.
  const int frames = sprite->getFrameCount();
  // Adding frames before the modulo keeps the index from going negative: with 4 frames and index
  // 0, (0 + 4 - 1) % 4 gives 3, the last frame.
  const int index = object->getSpriteSlowdownCount() == 0
                        ? (object->getSpriteIndex() + frames - 1) % frames
                        : object->getSpriteIndex();
  const Frame frame = sprite->getFrame(index);
  const Position centre = object->getPosition();
  const std::string cells = frame.getString();
  terminal.sync();
  // Halves round down: centred on column 10, a width of 5 covers 8 to 12 and a width of 4 covers 8
  // to 11.
  const int left = centre.getX() - frame.getWidth() / 2;
  const int top = centre.getY() - frame.getHeight() / 2;
  for (int row = 0; row < frame.getHeight(); row++) {
    for (int column = 0; column < frame.getWidth(); column++) {
      const char expected = cells[row * frame.getWidth() + column];
      const Terminal::Cell shown = terminal.cell(left + column, top + row);
      ASSERT_EQ(shown.ch, expected)
          << label << " at (" << left + column << "," << top + row << ")\n"
          << terminal.dump();
      // Colour is compared only where a character is drawn; a space must still match as a
      // character.
      if (expected != ' ') {
        EXPECT_EQ(shown.color, sprite->getColor()) << label;
      }
    }
  }
}
