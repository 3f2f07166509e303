/*
 * Keeps a grid cell as two plain integers, accepting negative or off-screen values unchecked, and
 * compares cells by value through the getters.
 */
#include "engine/Position.h"

#include <cstdlib>

Position::Position() : x(0), y(0) {}

Position::Position(int initX, int initY) : x(initX), y(initY) {}

int Position::getX() const {
  return x;
}

void Position::setX(int newX) {
  x = newX;
}

int Position::getY() const {
  return y;
}

void Position::setY(int newY) {
  y = newY;
}

void Position::setXY(int newX, int newY) {
  x = newX;
  y = newY;
}

bool positionsIntersect(Position p1, Position p2) {
  return p1.getX() == p2.getX() && p1.getY() == p2.getY();
}

// The sum is made in int and then converted, so a diagonal counts both ways: (1, 2) to (4, 0)
// gives 3 + 2 = 5.
float distance(Position p1, Position p2) {
  return static_cast<float>(std::abs(p1.getX() - p2.getX()) + std::abs(p1.getY() - p2.getY()));
}
