#ifndef ENGINE_UTILITY_H
#define ENGINE_UTILITY_H

#include <string>

#include "engine/Box.h"
#include "engine/Position.h"

class Object;

// The current local time of day as "hh:mm:ss", in a static buffer that every call overwrites.
char* getTimeString();

// True when min <= value <= max.
bool valueInRange(int value, int min, int max);
// True when both positions are the same cell.
bool positionsIntersect(Position p1, Position p2);
// True when the top-left cell of either box lies within the other's columns, and likewise for
// rows. A zero-size box thus acts as its corner cell against a box with extents, and two
// zero-size boxes never intersect.
bool boxIntersectsBox(Box a, Box b);
// True when the cell lies within the box's columns and rows.
bool boxContainsPoint(Box box, Position p);
// The object's box with its corner moved by the object's position: the box in world cells.
Box getWorldBox(const Object* object);
// Cells between the positions counted along the grid (|dx| + |dy|).
float distance(Position p1, Position p2);
// Whole cells to move this frame at `velocity` cells per frame, carrying the fraction left over
// in `countdown` to the next frame. A countdown starts at 0, so a fresh object's first step is
// one cell larger than the rest. The world's moves (Object::getXVelocityStep) use this rule.
int velocityStep(float velocity, float& countdown);
// World cell to screen cell, by the corner of the world manager's view.
Position worldToView(Position p);
// Screen cell to world cell, by the corner of the world manager's view.
Position viewToWorld(Position p);
// The decimal text of n.
std::string intToString(int n);

#endif  // ENGINE_UTILITY_H
