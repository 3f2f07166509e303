/*
 * Checks when two positions coincide and how distance is measured.
 */
#include "engine/Position.h"

#include <gtest/gtest.h>

TEST(Position, SameCellAndDistanceAlongTheGrid) {
  EXPECT_TRUE(positionsIntersect(Position(3, 4), Position(3, 4)));
  EXPECT_FALSE(positionsIntersect(Position(3, 4), Position(4, 3)));
  // 3 columns plus 4 rows; a straight line would give 5.
  EXPECT_FLOAT_EQ(distance(Position(1, 2), Position(4, -2)), 7.0f);
}
