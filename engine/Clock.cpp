/*
 * Measures elapsed milliseconds by subtracting two readings, both taken through one replaceable
 * function pointer that every Clock shares.
 */
#include "engine/Clock.h"

#include <cstdint>

namespace {

int (*readClock)(clockid_t, timespec*) = clock_gettime;

timespec now() {
  timespec time{};
  readClock(CLOCK_REALTIME, &time);
  return time;
}

int64_t milliseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

}  // namespace

void Clock::setReading(int (*reading)(clockid_t clock, timespec* time)) {
  readClock = reading != nullptr ? reading : clock_gettime;
}

Clock::Clock() : referenceTime(now()) {}

long Clock::delta() {
  const timespec current = now();
  // Each reading is cut to whole milliseconds before subtracting, so 1.9 ms to 2.1 ms counts as 1
  // and successive deltas add up without drift.
  const int64_t elapsed = milliseconds(current) - milliseconds(referenceTime);
  referenceTime = current;
  return static_cast<long>(elapsed);
}

long Clock::split() const {
  return static_cast<long>(milliseconds(now()) - milliseconds(referenceTime));
}
