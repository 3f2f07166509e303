#ifndef ENGINE_BOX_H
#define ENGINE_BOX_H

#include "engine/Position.h"

// A rectangle of cells: the corner is its top-left cell, and it covers `horizontal` columns and
// `vertical` rows from there, both ends included. A zero extent covers no cell in that direction.
class Box {
 public:
  // Corner (0, 0) and both extents 0.
  Box();
  Box(Position corner, int horizontal, int vertical);

  Position getCorner() const;
  void setCorner(Position corner);
  // Extent in columns.
  int getHorizontal() const;
  void setHorizontal(int horizontal);
  // Extent in rows.
  int getVertical() const;
  void setVertical(int vertical);

 private:
  Position corner;
  int horizontal;
  int vertical;
};

// True when min <= value <= max.
bool valueInRange(int value, int min, int max);
// True when the top-left cell of either box lies within the other's columns, and likewise for
// rows. A zero-size box thus acts as its corner cell against a box with extents, and two
// zero-size boxes never intersect.
bool boxIntersectsBox(Box a, Box b);
// True when the cell lies within the box's columns and rows.
bool boxContainsPoint(Box box, Position p);

#endif  // ENGINE_BOX_H
