#ifndef TESTS_SUPPORT_DRAWS_H
#define TESTS_SUPPORT_DRAWS_H

#include <cstddef>
#include <vector>

// The next `count` numbers random() gives after srandom(seed); the generator is seeded afresh
// afterwards, so that the game draws the very same numbers.
std::vector<long> drawsFor(unsigned seed, int count);

// The numbers random() gives after srandom(seed), handed out in order; the generator is seeded
// afresh so that the game draws the very same numbers.
class Draws {
 public:
  Draws(unsigned seed, int count);
  // The next number; a test that asks for more than it drew fails.
  long next();

 private:
  std::vector<long> values;
  std::size_t at = 0;
};

#endif  // TESTS_SUPPORT_DRAWS_H
