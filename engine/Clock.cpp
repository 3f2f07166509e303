/*
 * Measures time as the difference of two clock readings, each cut to whole milliseconds first.
 */
#include "engine/Clock.h"

#include <cstdint>

namespace {

timespec now() {
  timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  return time;
}

int64_t milliseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

}  // namespace

Clock::Clock() : referenceTime(now()) {}

long Clock::delta() {
  const timespec current = now();
  const int64_t elapsed = milliseconds(current) - milliseconds(referenceTime);
  // Reusing the reading taken above leaves no gap, so successive deltas add up to the whole time.
  referenceTime = current;
  return static_cast<long>(elapsed);
}

long Clock::split() const {
  return static_cast<long>(milliseconds(now()) - milliseconds(referenceTime));
}
