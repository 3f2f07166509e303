#ifndef ENGINE_POSITION_H
#define ENGINE_POSITION_H

// A cell of the character grid: column x grows to the right, row y grows downwards.
class Position {
 public:
  // The cell (0, 0), the top-left corner.
  Position();
  Position(int x, int y);

  int getX() const;
  void setX(int x);
  int getY() const;
  void setY(int y);
  // Sets both coordinates at once.
  void setXY(int x, int y);

 private:
  int x;
  int y;
};

// True when both positions are the same cell.
bool positionsIntersect(Position p1, Position p2);
// Cells between the positions counted along the grid (|dx| + |dy|).
float distance(Position p1, Position p2);

#endif  // ENGINE_POSITION_H
