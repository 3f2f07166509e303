#ifndef ENGINE_CURSESCONSOLE_H
#define ENGINE_CURSESCONSOLE_H

#include <string>

#include "engine/Console.h"

typedef struct _win_st WINDOW;

// The real terminal, through curses: the only code that starts and ends curses, sets the
// terminal's modes, reads its capabilities and its size, and sends it frames. The modes it
// found and the ones the game plays in, and the byte sequences that leave the game's screen
// and enter it again, are prepared while no signal can come, so that the signal treatments
// (TerminalGuard) can hand the terminal back and take it again with nothing but writes and
// mode changes.
class CursesConsole : public Console {
 public:
  static CursesConsole& getInstance();

  // Whether the game can take over this process's terminal: standard input and output are a
  // terminal whose type is known and can place the cursor. Returns 0 and the terminal's size
  // (the window's own, or where the window cannot tell, its description's, which COLUMNS and
  // LINES override), or -1 with a one-line reason for the player. Touches neither the screen
  // nor the modes.
  static int check(std::string* problem, int* columns, int* rows);

  // Enters curses mode at the window's own size (COLUMNS and LINES count only where the
  // window cannot tell it) on standard input and output. Ctrl-S and Ctrl-Q are ordinary keys
  // (no software flow control) until close.
  int open() override;
  // Shows the cursor, leaves curses mode; from then on no signal treatment touches the
  // terminal.
  void close() override;
  bool isOpen() const override;

  const Look& getLook() const override;
  unsigned int attributesOf(int color) const override;

  int getColumns() const override;
  int getRows() const override;
  int getVisibleColumns() const override;
  int getVisibleRows() const override;
  void fit(int columns, int rows) override;
  unsigned long changes() const override;

  // Hands curses the spans and has it send the terminal what changed, in one update.
  void send(const std::vector<ScreenBuffer::Span>& spans, bool whole) override;

  int waiting() override;
  ConsoleInput read() override;
  void reportClicks(bool on) override;

  // For the signal treatments; each async-signal-safe.
  // Leaves the game's screen and puts the modes the game found back; does nothing while the
  // terminal is not open. Gives up after a wait when the terminal takes no output.
  static void restore();
  // Puts the game's own modes back and enters its screen again, then counts a change.
  static void comeBack();
  // Counts a change of the terminal's size.
  static void noteResize();

 private:
  CursesConsole() = default;

  // The sequences that enter and leave the game's screen, from the terminal's description:
  // the alternate screen, the keypad's application mode, the hidden cursor, and mouse reports
  // when `mouse` is set.
  void prepareScreen(bool mouse);

  WINDOW* window = nullptr;  // the window curses shows, which holds the picture on show
  Look look{};
  // Curses holds a word about a new size among the keys, to be read.
  bool sizeWordHeld = false;
};

#endif  // ENGINE_CURSESCONSOLE_H
