#ifndef ENGINE_CLOCK_H
#define ENGINE_CLOCK_H

#include <ctime>

// A stopwatch on the system's real-time clock, in whole milliseconds. That clock can be set
// while the game runs (a time server's step, date -s): a reading may then come out negative,
// or far longer than what really passed.
class Clock {
 public:
  // How the clock is read: clock_gettime unless a test that steps the clock puts its own in.
  static void setReading(int (*reading)(clockid_t clock, timespec* time));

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
