#ifndef ENGINE_CLOCK_H
#define ENGINE_CLOCK_H

#include <ctime>

// A stopwatch on the system's real-time clock, in whole milliseconds.
class Clock {
 public:
  // Starts measuring from now.
  Clock();

  // Milliseconds since the reference time; the reference time becomes now.
  long delta();
  // Milliseconds since the reference time, which stays as it is.
  long split() const;

 private:
  timespec referenceTime;
};

#endif  // ENGINE_CLOCK_H
