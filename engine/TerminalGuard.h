#ifndef ENGINE_TERMINALGUARD_H
#define ENGINE_TERMINALGUARD_H

// Every signal the game handles, and the way the terminal is handed back, in one place. One
// table gives each signal its treatment:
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
// Each handler blocks the other signals of the table while it runs, and writes only bytes
// prepared before any signal could come.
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
  // Counts the times the terminal may have changed under the game: each resize and each
  // continue after a stop counts one. The loop acts when the count moves.
  static unsigned long changes();

  // Holds the table's signals back until releaseSignals, so that the terminal can change hands
  // between two consistent states; pairs of calls nest.
  static void holdSignals();
  static void releaseSignals();

  // The game takes the terminal on `fd` over: its modes now are the ones every way out puts
  // back. Returns 0, or -1 when they cannot be read (the modes are then left as they are).
  static int takeOver(int fd);
  // Makes the sequences that enter and leave the game's screen from the terminal's description
  // as curses has it: the alternate screen, the keypad's application mode, the hidden cursor,
  // and mouse reports when `mouse` is set. Needs curses started on the terminal.
  static void prepareScreen(bool mouse);
  // The terminal's modes now are the game's own: every continue puts them back.
  static void keepGameModes();
  // Curses has given the terminal back: from now on no treatment touches it.
  static void handBack();
  // The terminal owes the game this many answers to status requests. The ways out take them
  // from the input so that they do not reach the shell as typed text: a crash or an ending at
  // once waits a quarter of a second at most for them, dropping whatever else was typed; a stop
  // takes them only when the input holds nothing else. Async-signal-safe.
  static void oweAnswers(int count);
  // Leaves the game's screen and puts the first modes back; does nothing before takeOver or
  // after handBack. Async-signal-safe; gives up after a wait when the terminal takes no output.
  static void restoreTerminal();
};

#endif  // ENGINE_TERMINALGUARD_H
