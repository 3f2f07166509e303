/*
 * Keeps a column and a row exactly as given, with no range check, so negative coordinates are
 * stored too.
 */
#include "engine/Position.h"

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
