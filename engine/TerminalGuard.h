#ifndef ENGINE_TERMINALGUARD_H
#define ENGINE_TERMINALGUARD_H

// Every signal the game handles, in one table that gives each its treatment:
//   ending signals (Ctrl-C, Ctrl-\, a hang-up, SIGTERM, the user and timer signals, the
//     real-time signals) end the game loop at the end of its frame; a second one ends the game
//     at once, with the terminal restored;
//   crash signals restore the terminal on a stack of their own, so that even a stack overflow
//     can, then end the game as they would have;
//   Ctrl-Z leaves the game's screen, puts the terminal's first modes back and stops;
//   a continue, whatever stopped the game, puts the game's own modes back, enters its screen
//     again and asks the loop for a whole repaint at the terminal's size, as a resize does;
//   the signals of a failed write (a closed pipe, the file size limit) are ignored, so that the
//     write reports an error instead.
// Each handler blocks the other signals of the table while it runs; what it sends the terminal
// and the modes it sets are the ones the terminal (CursesConsole) prepared before any signal
// could come.
class TerminalGuard {
 public:
  TerminalGuard() = delete;

  // Gives every signal of the table its treatment and unblocks those a parent blocked. Safe
  // to call again: what was there before the first call is what a crash hands on to.
  static void catchSignals();
  // The first ending signal that came, or 0 when none has.
  static int endingSignal();
  // Ends the process by the signal's default action, as if the game had never caught it.
  static void endBy(int signal);
};

#endif  // ENGINE_TERMINALGUARD_H
