/*
 * Builds probes with a position and a collision box for tests to place in a world; the caller
 * receives a raw pointer.
 */
#include "tests/support/StandIns.h"

#include "engine/Box.h"

Probe* thingAt(const std::string& type, Position at) {
  Probe* thing = new Probe(type);
  thing->setBox(Box(Position(0, 0), 1, 1));
  thing->setPosition(at);
  return thing;
}

Probe* heroAt(Position at) {
  return thingAt("Hero", at);
}

Probe* block(int x, int y, int width, int height, std::string type, Solidness solidness) {
  Probe* probe = new Probe(type);
  probe->setPosition(Position(x, y));
  probe->setBox(Box(Position(0, 0), width, height));
  // A blocking probe keeps the solidness it was constructed with.
  if (solidness != SOLID_BLOCKING) {
    probe->setSolidness(solidness);
  }
  return probe;
}
