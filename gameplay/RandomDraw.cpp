/*
 * Bounds one random() value, drawing before the limit is checked.
 */
#include "gameplay/RandomDraw.h"

#include <cstdlib>

int drawBelow(int limit) {
  const long value = random();
  return limit > 0 ? static_cast<int>(value % limit) : 0;
}
