/*
 * Takes numbers from random() before the game does and hands them out in order; past the last one,
 * next() fails the test and answers 0.
 */
#include "tests/support/Draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

std::vector<long> drawsFor(unsigned seed, int count) {
  srandom(seed);
  std::vector<long> draws;
  draws.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; i++) {
    draws.push_back(random());
  }
  // Without this second seeding the game would start after the numbers taken here.
  srandom(seed);
  return draws;
}

Draws::Draws(unsigned seed, int count) : values(drawsFor(seed, count)) {}

long Draws::next() {
  if (at >= values.size()) {
    ADD_FAILURE() << "ran out of draws";
    return 0;
  }
  return values[at++];
}
