#ifndef ENGINE_CURSESCONSOLE_H
#define ENGINE_CURSESCONSOLE_H

#include <deque>
#include <string>

#include "engine/Console.h"
#include "engine/LinePacer.h"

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
  // terminal. A game ended while away in the background leaves the terminal as the shell has
  // it.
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

  // Hands curses the spans and has it send the terminal what changed, in one update; or, where
  // the terminal answers status requests and the line has not carried the frames before,
  // sends nothing and returns 0 (see LinePacer). On a slow line only the leading spans and
  // those that fit after them in the bytes the pacer lets a frame take go. A request follows the
  // frames the pacer asks it after, and its answer is read at once when it comes within a few
  // milliseconds.
  size_t send(const std::vector<ScreenBuffer::Span>& spans, bool whole, size_t leading) override;
  // Whether the terminal answers and the pacer finds its line slow.
  bool isSlow() const override;

  int waiting() override;
  ConsoleInput read() override;
  void reportClicks(bool on) override;

  // For the signal treatments; each async-signal-safe.
  // Leaves the game's screen and puts the modes the game found back; does nothing while the
  // terminal is not open. Gives up after a wait when the terminal takes no output. First the
  // answers the terminal still owes to status requests are taken from the input, so that the
  // shell does not read them as typed text: when the game ends (`forGood`) they are waited for
  // a quarter of a second at most, whatever else was typed dropped; before a stop, after which
  // the game reads its keys again, they are taken only when the input holds nothing else.
  static void restore(bool forGood);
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

  // Leaves curses mode with the cursor shown, the answers the terminal still owes read first.
  void leaveScreen();
  // Whether the terminal is the game's to use. Continued in the background, the game is away:
  // it waits, stopped, until it is in the foreground again, then puts its modes back and
  // enters its screen, which the next update paints whole; or, told to end meanwhile, returns
  // false with the terminal untouched.
  bool cameBack();

  // Sends the terminal a status request behind everything curses has sent.
  void requestStatus();
  // Reads what the terminal has sent by now: answers are taken, anything else kept for read.
  void readAhead();
  // Tells the signal treatments how many answers the terminal owes.
  void oweAnswers();
  // The next thing curses has, with the terminal's answers taken and turned into OTHER.
  ConsoleInput readFromCurses();

  WINDOW* window = nullptr;  // the window curses shows, which holds the picture on show
  Look look{};
  // Curses holds a word about a new size among the keys, to be read.
  bool sizeWordHeld = false;
  // Which frames go out, where the terminal answers status requests: curses reads the answer
  // as a key code of its own, answerKey, never a key the player pressed. -1 where the game
  // sends no requests.
  LinePacer pacer;
  int answerKey = -1;
  // Read while looking for an answer after a request, for read to hand out first.
  std::deque<ConsoleInput> readEarly;
  // Whether the key read is part of a control sequence curses did not know, which is then
  // dropped whole: Esc followed by O and one more key, or by [ and a sequence's parameters up
  // to its final byte. An Esc followed by anything else, or by nothing, is a key of its own.
  // The status answer is such a sequence where its bytes came further apart than curses waits
  // for: it still counts as the answer.
  bool inUnknownSequence(int key);
  // Where the reading is in such a sequence, which may come in over more than one frame, and
  // its parameter bytes so far, the status answer's alone.
  enum { NO_SEQUENCE, AFTER_O, IN_BRACKET } sequence = NO_SEQUENCE;
  int parameterBytes = 0;
  bool answerSoFar = false;
};

#endif  // ENGINE_CURSESCONSOLE_H
