#ifndef TESTS_SUPPORT_TERMINAL_H
#define TESTS_SUPPORT_TERMINAL_H

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <vterm.h>

// A pseudo-terminal of a fixed size, read back through a real terminal emulator. Its slave side
// either becomes this process's terminal (standard input and output: attach), so that curses
// runs on it for real, or the terminal of a program started on it (spawn). Tests read the screen
// cell by cell and type keys into the master exactly as a terminal sends them; the benchmarks
// also look at every byte written. One attached per process: curses and the managers live for
// the process.
class Terminal {
 public:
  struct Cell {
    char ch;    // the character, '?' for anything outside ASCII
    int color;  // the foreground colour index, -1 for the terminal's default
    bool bold;
    bool reverse = false;
    bool underline = false;
    int background = -1;  // the background colour index, -1 for the terminal's default
    bool operator==(const Cell& other) const {
      return ch == other.ch && color == other.color && bold == other.bold &&
             reverse == other.reverse && underline == other.underline &&
             background == other.background;
    }
    bool operator!=(const Cell& other) const { return !(*this == other); }
  };

  Terminal(int columns = 80, int rows = 24);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal();

  // Makes the slave side standard input and output; curses started afterwards draws here.
  void attach();

  // Starts the program in `directory` with the terminal as its controlling terminal, standard
  // input, output and error; returns its process id, or -1. The caller ends it.
  pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& directory);

  // Brings the emulator up to date with everything this process wrote to the terminal so far,
  // and returns those bytes: everything written since the previous sync (nothing while the
  // output is thrown away). For a spawned program, use waitForScreen instead.
  std::string sync();
  // Feeds the emulator what has arrived until the screen shows every one of the texts, at most
  // for `timeoutMs` milliseconds; returns whether it did.
  bool waitForScreen(const std::vector<std::string>& texts, int timeoutMs);
  // One row as text, after sync().
  std::string row(int y);
  // The whole screen, rows joined by newlines, for failure messages.
  std::string dump();
  Cell cell(int x, int y);
  // Every cell, row by row from the top left.
  std::vector<Cell> cells();
  // The terminal's modes as the emulator has read them so far (after sync or waitForScreen):
  // whether the cursor shows (it does until the program hides it), whether the program has
  // switched to the alternate screen, and whether it has turned mouse reports on.
  bool cursorVisible();
  bool altScreen();
  bool mouseReports();

  // Types a key as the terminal would send it in its current modes (application cursor keys
  // once curses has turned the keypad on), and waits until curses can read all of it.
  void typeKey(VTermKey key);
  void typeChar(char ch);
  // Presses and releases a mouse button at a screen cell, as the terminal reports it: not at
  // all while the program has mouse reports off.
  void click(int x, int y, int button);
  // Raw bytes into the terminal, as if typed.
  void typeBytes(const std::string& bytes);

  // What the emulator answers to the program's requests (a status report, say) is dropped, as
  // by a terminal that answers none, unless answers are kept: then each waits, in order, for
  // sendAnswers, as on a line that has not carried them back yet. Keys never carry them.
  void keepAnswers(bool on);
  // Sends the answers kept so far (after sync brought the emulator up to date) and waits until
  // curses can read them; returns their bytes.
  std::string sendAnswers();

  // Throws away what the program writes from now on instead of keeping it for the emulator,
  // for runs that never look at the screen.
  void discardOutput();

  // Bytes the program has written to the terminal so far, whether kept or thrown away, less
  // sync()'s own markers. Everything written before a sync() is counted once it returns; with
  // the output thrown away, call it after a pause or count over many frames.
  long bytesWritten();

  int columns() const { return cols; }
  int rowCount() const { return rows; }

 private:
  static void output(const char* bytes, size_t length, void* user);
  static int settermprop(VTermProp prop, VTermValue* value, void* user);
  void drain();
  void flushTyped();
  // Hands bytes read from the master to the emulator.
  void feed(const std::string& bytes);

  int cols;
  int rows;
  int master;
  int slave;
  VTerm* vt;
  VTermScreen* screen;
  VTermScreenCallbacks callbacks;
  std::string typed;  // what the emulator answered for the keys typed, not yet sent
  bool keepingAnswers = false;
  std::string answers;  // what it answered to the program's requests, kept, not yet sent
  bool cursorShown;
  bool alternate;
  bool mouse;

  std::thread drainer;
  std::mutex lock;
  std::condition_variable arrived;
  std::string received;  // bytes read from the master, not yet fed to the emulator
  bool closing;
  bool discarding;
  int syncCount;
  long bytesRead;    // everything that came out of the master
  long markerBytes;  // of which sync()'s markers
};

#endif  // TESTS_SUPPORT_TERMINAL_H
