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

#endif  // ENGINE_BOX_H
