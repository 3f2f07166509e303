/*
 * Plain storage for a rectangle: each setter replaces one part and leaves the others alone, and
 * extents are kept exactly as given, zero and negative values included.
 */
#include "engine/Box.h"

Box::Box() : corner(), horizontal(0), vertical(0) {}

Box::Box(Position initCorner, int initHorizontal, int initVertical)
    : corner(initCorner), horizontal(initHorizontal), vertical(initVertical) {}

Position Box::getCorner() const {
  return corner;
}

void Box::setCorner(Position newCorner) {
  corner = newCorner;
}

int Box::getHorizontal() const {
  return horizontal;
}

void Box::setHorizontal(int newHorizontal) {
  horizontal = newHorizontal;
}

int Box::getVertical() const {
  return vertical;
}

void Box::setVertical(int newVertical) {
  vertical = newVertical;
}
