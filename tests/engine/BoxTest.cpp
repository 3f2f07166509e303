/*
 * Checks the box geometry in whole cells: a box's last column is its corner's x plus its width
 * minus one, so boxes that merely lie side by side do not meet, while a plain value range includes
 * both of its ends.
 */
#include "engine/Box.h"

#include <gtest/gtest.h>

namespace {

Box box(int x, int y, int h, int v) {
  return Box(Position(x, y), h, v);
}

}  // namespace

TEST(Box, ValueInRangeIncludesBothEnds) {
  EXPECT_TRUE(valueInRange(5, 5, 5));
  EXPECT_TRUE(valueInRange(3, 3, 7));
  EXPECT_TRUE(valueInRange(7, 3, 7));
  EXPECT_FALSE(valueInRange(8, 3, 7));
  EXPECT_FALSE(valueInRange(4, 5, 3));  // an empty range holds nothing
}

TEST(Box, BoxIntersection) {
  struct Case {
    Box a;
    Box b;
    bool meet;
  };
  const Case cases[] = {
      {box(0, 0, 3, 1), box(3, 0, 3, 1), false},  // columns 0-2 and 3-5
      {box(0, 0, 3, 1), box(2, 0, 3, 1), true},
      {box(4, 4, 0, 0), box(3, 3, 2, 2), true},  // a zero-size box acts as its corner
      {box(4, 4, 0, 0), box(5, 5, 2, 2), false},
      {box(4, 4, 0, 0), box(4, 4, 0, 0), false},  // two points never meet
      {box(0, 0, 5, 5), box(1, 1, 1, 1), true},   // one inside the other
      {box(0, 0, 2, 2), box(0, 2, 2, 2), false},  // rows 0-1 and 2-3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxIntersectsBox(c.a, c.b), c.meet)
        << "(" << c.a.getCorner().getX() << "," << c.a.getCorner().getY() << ") vs ("
        << c.b.getCorner().getX() << "," << c.b.getCorner().getY() << ")";
    // Asked again with the boxes swapped, since the answer must not depend on which comes first,
    // even when just one of them has zero size.
    EXPECT_EQ(boxIntersectsBox(c.b, c.a), c.meet);
  }
}

TEST(Box, ContainsThePointsOfItsColumnsAndRows) {
  // Width 80 and height 24 from (0, 0) make (79, 23) the last cell inside; column 80 and row -1
  // are each one step out.
  EXPECT_TRUE(boxContainsPoint(box(0, 0, 80, 24), Position(79, 23)));
  EXPECT_FALSE(boxContainsPoint(box(0, 0, 80, 24), Position(80, 0)));
  EXPECT_FALSE(boxContainsPoint(box(0, 0, 80, 24), Position(0, -1)));
}
