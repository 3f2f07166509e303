/*
 * Draws the numbers ahead into a list, then reseeds so that the generator's sequence starts over.
 */
#include "tests/support/Draws.h"

#include <gtest/gtest.h>

#include <cstdlib>

Draws::Draws(unsigned seed, int count) {
  srandom(seed);
  for (int i = 0; i < count; i++) {
    values.push_back(random());
  }
  srandom(seed);
}

long Draws::next() {
  if (at >= values.size()) {
    ADD_FAILURE() << "ran out of draws";
    return 0;
  }
  return values[at++];
}
