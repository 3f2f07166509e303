/*
 * Stores a rectangle's corner and extents as given, and tests boxes and points by checking columns
 * and rows separately with one inclusive range check.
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

bool valueInRange(int value, int min, int max) {
  return min <= value && value <= max;
}

bool boxIntersectsBox(Box a, Box b) {
  const int ax = a.getCorner().getX();
  const int ay = a.getCorner().getY();
  const int bx = b.getCorner().getX();
  const int by = b.getCorner().getY();
  // Two ranges overlap exactly when one starts inside the other, so both starts are tried. The - 1
  // keeps neighbours apart: corner 2 with extent 3 covers columns 2 to 4, so a box starting at 5
  // does not meet it.
  const bool horizontal = valueInRange(ax, bx, bx + b.getHorizontal() - 1) ||
                          valueInRange(bx, ax, ax + a.getHorizontal() - 1);
  const bool vertical = valueInRange(ay, by, by + b.getVertical() - 1) ||
                        valueInRange(by, ay, ay + a.getVertical() - 1);
  return horizontal && vertical;
}

bool boxContainsPoint(Box box, Position p) {
  const Position corner = box.getCorner();
  // With extent 0 the upper end falls one below the corner, so the range is empty.
  return valueInRange(p.getX(), corner.getX(), corner.getX() + box.getHorizontal() - 1) &&
         valueInRange(p.getY(), corner.getY(), corner.getY() + box.getVertical() - 1);
}
