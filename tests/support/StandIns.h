#ifndef TESTS_SUPPORT_STANDINS_H
#define TESTS_SUPPORT_STANDINS_H

#include <string>

#include "engine/Object.h"
#include "engine/Position.h"
#include "tests/support/Probe.h"

// A one-cell solid stand-in of the given type, at a cell: "Hero" for the hero, a powerup's
// type for a powerup.
Probe* thingAt(const std::string& type, Position at);
Probe* heroAt(Position at);
// A solid object covering `width` by `height` cells from (x, y).
Probe* block(int x, int y, int width, int height, std::string type = "Probe",
             Solidness solidness = SOLID_BLOCKING);

#endif  // TESTS_SUPPORT_STANDINS_H
