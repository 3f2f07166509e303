#ifndef TESTS_SUPPORT_ELAPSED_H
#define TESTS_SUPPORT_ELAPSED_H

#include <chrono>

// Milliseconds of the steady clock since `start`.
inline long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

#endif  // TESTS_SUPPORT_ELAPSED_H
