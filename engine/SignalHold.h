#ifndef ENGINE_SIGNALHOLD_H
#define ENGINE_SIGNALHOLD_H

#include <signal.h>

// Holds back every signal that can be held, but the faults, which come whether or not they
// are blocked, for as long as it lives: the terminal's hand-over changes under one, so that a
// signal's treatment always finds it whole. Holds nest; the last one released puts back the
// signal mask exactly as it was before the first, whatever was blocked in it.
class SignalHold {
 public:
  SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  ~SignalHold();

 private:
  static int depth;
  static sigset_t before;  // the mask before the outermost hold
};

#endif  // ENGINE_SIGNALHOLD_H
