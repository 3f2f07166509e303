#include "engine/CursesConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <curses.h>
// Last: term.h names the terminal's capabilities with short macros, `columns` and `lines`
// among them, each standing for a field of `cur_term`, the description curses works with.
#include <term.h>

#include "engine/EventKeyboard.h"
#include "engine/SignalHold.h"
#include "engine/TerminalGuard.h"

namespace {

// What the signal treatments need to hand the terminal back and take it again. It changes
// only while signals are held back, so that a treatment always finds it whole.
struct Handover {
  int fd = STDOUT_FILENO;
  termios first{};  // the modes the game found
  bool haveFirst = false;
  termios game{};  // the modes the game plays in
  bool haveGame = false;
  char leave[512] = {};
  size_t leaveLength = 0;
  char enter[512] = {};
  size_t enterLength = 0;
};

Handover handover;
volatile sig_atomic_t onScreen = 0;  // the game's screen is up: the sequences are to be sent
// Continued in the background (`bg` after Ctrl-Z): the terminal is the shell's, and the game
// touches it no more until it is brought to the foreground and takes its screen back.
volatile sig_atomic_t away = 0;
std::atomic<unsigned long> changeCount(0);
static_assert(std::atomic<unsigned long>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

// The answers the terminal owes the game for its status requests, for the ways out.
std::atomic<int> owedAnswers(0);
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

static_assert(std::is_same<chtype, unsigned int>::value,
              "the back buffer keeps curses characters as unsigned int");
static_assert(KEY_CODE_DOWN == KEY_DOWN && KEY_CODE_UP == KEY_UP && KEY_CODE_LEFT == KEY_LEFT &&
                  KEY_CODE_RIGHT == KEY_RIGHT,
              "the keyboard event's cursor key codes are the ones curses delivers");

// A terminal that takes no output (its emulator stuck, or stopped) must not hold the
// process up: each wait for room is bounded, and after that the rest is given up.
// Async-signal-safe: fcntl, write and poll only.
void writeAll(const char* bytes, size_t length) {
  const int flags = fcntl(handover.fd, F_GETFL);
  const bool blocking = flags != -1 && (flags & O_NONBLOCK) == 0;
  if (blocking) {
    fcntl(handover.fd, F_SETFL, flags | O_NONBLOCK);
  }
  while (length > 0) {
    const ssize_t done = write(handover.fd, bytes, length);
    if (done > 0) {
      bytes += done;
      length -= static_cast<size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) {
      continue;
    }
    pollfd room{handover.fd, POLLOUT, 0};
    if (done == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || poll(&room, 1, 500) <= 0) {
      break;
    }
  }
  if (blocking) {
    fcntl(handover.fd, F_SETFL, flags);
  }
}

// Whether the game's process group has the terminal, or the terminal knows no such thing: a
// game in the background that sets the terminal's modes is stopped until the shell brings it
// to the foreground. Async-signal-safe: tcgetpgrp and getpgrp only.
bool inForeground() {
  const pid_t owner = tcgetpgrp(STDOUT_FILENO);
  return owner == -1 || owner == getpgrp();
}

// A game started in the background (`wordcatch &`) waits, stopped as the terminal stops a
// background job, until the shell brings it to the foreground, and only then takes the
// terminal. An ending signal that comes meanwhile (`kill %1` sends one, then a continue) ends
// the wait, with the terminal untouched; returns whether the game may take the terminal.
// Where the stop does not come (nothing could continue the game: its group is orphaned, or
// the stop is ignored), the game goes on as if it had the terminal.
bool waitForForeground() {
  while (!inForeground() && TerminalGuard::endingSignal() == 0) {
    // Between the look at what came and the stop, every signal but the stops waits, so that
    // no ending signal slips in and is answered by a stop nothing continues.
    sigset_t all;
    sigfillset(&all);
    for (const int stop :
         {SIGTTOU, SIGTTIN, SIGTSTP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      sigdelset(&all, stop);
    }
    sigset_t before;
    sigprocmask(SIG_BLOCK, &all, &before);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    bool nothingWaits = true;
    for (int signal = 1; signal < NSIG; signal++) {
      // A signal the game never let through (a parent's choice) waits for good.
      if (sigismember(&pending, signal) == 1 && sigismember(&before, signal) != 1) {
        nothingWaits = false;
      }
    }
    const unsigned long continues = changeCount.load();
    if (nothingWaits) {
      // The whole job stops, as the terminal would stop it.
      kill(0, SIGTTOU);
    }
    // What came meanwhile is answered now: the continue counts a change.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (nothingWaits && changeCount.load() == continues) {
      return true;
    }
  }
  return TerminalGuard::endingSignal() == 0;
}

// Whether the terminal is in these modes. Async-signal-safe: compares only.
bool sameModes(const termios& one, const termios& other) {
  if (one.c_iflag != other.c_iflag || one.c_oflag != other.c_oflag ||
      one.c_cflag != other.c_cflag || one.c_lflag != other.c_lflag) {
    return false;
  }
  for (size_t i = 0; i < NCCS; i++) {
    if (one.c_cc[i] != other.c_cc[i]) {
      return false;
    }
  }
  return true;
}

// The device status report: the request, and the answer that all is well. A terminal sends
// the answer once it has dealt with everything sent before the request.
const char STATUS_REQUEST[] = "\033[5n";
const char STATUS_ANSWER[] = "\033[0n";
const int ANSWER_LENGTH = 4;
// What curses sends for a span besides its cells: a cursor move, about this many bytes, and
// for each change of colour or attributes within it about as many again.
const long SPAN_OVERHEAD_BYTES = 8;
const long ATTRIBUTE_CHANGE_BYTES = 8;

// About the bytes curses needs to send a span, where the kernel does not say, and to cut a
// frame sent in part before it is sent.
long estimatedBytes(const ScreenBuffer::Span& span) {
  long bytes = span.length + SPAN_OVERHEAD_BYTES;
  for (int at = 1; at < span.length; at++) {
    if (((span.cells[at] ^ span.cells[at - 1]) & A_ATTRIBUTES) != 0) {
      bytes += ATTRIBUTE_CHANGE_BYTES;
    }
  }
  return bytes;
}
// How long a frame that sent a request waits for its answer before the game goes on.
const int ANSWER_WAIT_MS = 4;
// How long the game's end waits for the answers the terminal still owes. Only a terminal that
// has answered before is waited for, and it answers once the bytes ahead of the request are
// through: a loaded machine or a slow line can take most of a second.
const long LAST_ANSWERS_MS = 1000;
const long LAST_ANSWERS_AFTER_SIGNAL_MS = 500;
// The same at the game's end for a terminal that has not answered yet.
const long FIRST_ANSWER_AT_END_MS = 200;

// Milliseconds on the steady clock. Async-signal-safe.
long steadyMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Async-signal-safe: ioctl, clock_gettime, poll and read only. Takes the answers the terminal
// owes out of its input. When the game is over (`patient`), reads until they have come (each
// ends in 'n') or half a second has passed, dropping whatever else was typed.
// Otherwise the game may come back and read its keys: only input that is nothing but the
// answers is taken.
void readOwedAnswers(bool patient) {
  int owed = owedAnswers.exchange(0);
  if (owed <= 0) {
    return;
  }
  if (!patient) {
    int waiting = 0;
    char answers[ANSWER_LENGTH * LinePacer::MOST_WAITING * 2];
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == owed * ANSWER_LENGTH &&
        waiting <= static_cast<int>(sizeof answers)) {
      const ssize_t got = read(STDIN_FILENO, answers, static_cast<size_t>(waiting));
      static_cast<void>(got);
    }
    return;
  }
  const long giveUp = steadyMillis() + LAST_ANSWERS_AFTER_SIGNAL_MS;
  while (owed > 0) {
    const long left = giveUp - steadyMillis();
    if (left <= 0) {
      return;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0 || (input.revents & POLLIN) == 0) {
      return;
    }
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) {
      return;
    }
    for (ssize_t i = 0; i < got; i++) {
      if (bytes[i] == 'n') {
        owed--;
      }
    }
  }
}

// Whether curses' answer for a string capability (tigetstr) is one the terminal has: false for
// null (the description lacks it or cancels it) and for the answer to a name that is not one
// of a string capability, (char*)-1.
bool isCapability(const char* answer) {
  return answer != nullptr && answer != reinterpret_cast<const char*>(-1);
}

const char* capability(const char* name) {
  return tigetstr(const_cast<char*>(name));
}

void append(char* sequence, size_t* length, size_t capacity, const char* bytes) {
  if (!isCapability(bytes)) {
    return;
  }
  const size_t more = std::strlen(bytes);
  if (*length + more < capacity) {
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): counted by its length, not ended
    std::memcpy(sequence + *length, bytes, more);
    *length += more;
  }
}

// The size of the window the terminal shows, when it can tell; false when it cannot.
bool windowSize(int* width, int* height) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  *width = size.ws_col;
  *height = size.ws_row;
  return true;
}

// The most rows or columns curses is told of. Curses keeps a window's size in a short, which a
// terminal of 40,000 rows overflows (its screens came out of negative size, and the first
// update went out of bounds), and holds every cell of its screens in memory: beyond this, far
// past any real terminal, the game refuses to start and, in play, tells curses this much. The
// game draws its picture at the top left, which this leaves as it is.
const int LARGEST_SIDE = 2048;

// The kernel's record of this thread's input and output, whose `wchar` counts every byte
// written: -1 where there is none.
int openWriteRecord() {
  const int record = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  return record >= 0 ? record : ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
}

// The bytes this thread has written so far, from its record; -1 when it cannot tell.
long writtenSoFar(int record) {
  if (record < 0) {
    return -1;
  }
  char text[512];
  const ssize_t got = pread(record, text, sizeof text - 1, 0);
  if (got <= 0) {
    return -1;
  }
  text[got] = '\0';
  const char* field = std::strstr(text, "wchar:");
  if (field == nullptr) {
    return -1;
  }
  char* end = nullptr;
  const long count = std::strtol(field + 6, &end, 10);
  return end != field + 6 ? count : -1;
}

// A terminal whose description asks where the cursor is with the device status report (the
// cursor position request) answers that report's status request too.
bool answersStatus() {
  const char* request = capability("u7");
  return isCapability(request) && std::strcmp(request, "\033[6n") == 0;
}

// Curses decodes the terminal's answer as a key code of its own, as it does a cursor key, so
// that it is never taken apart into keys nor made of the player's keys: the first code past
// curses' own that nothing is bound to. Returns -1 where the answer cannot be told apart.
int defineAnswerKey() {
  const int known = key_defined(STATUS_ANSWER);
  if (known != 0) {
    return known > 0 ? known : -1;
  }
  // Curses keeps key codes in 16 bits.
  for (int code = KEY_MAX + 1; code < 0x7fff; code++) {
    char* bound = keybound(code, 0);
    if (bound != nullptr) {
      std::free(bound);
      continue;
    }
    return define_key(STATUS_ANSWER, code) == OK ? code : -1;
  }
  return -1;
}

// What the terminal's driver says the line carries, in bytes a second (ten bits a byte); 0 for
// the speed a pseudo-terminal reports or faster, which says nothing of the way to the screen.
long driverBytesPerSecond() {
  const int baud = baudrate();
  return baud > 0 && baud < 38400 ? baud / 10 : 0;
}

// Bytes still in the driver's output queue, -1 when it cannot tell.
long driverQueued() {
  int queued = 0;
  return ioctl(STDOUT_FILENO, TIOCOUTQ, &queued) == 0 ? queued : -1;
}

// What shows on a blank besides its background: every colour pair but the terminal's own
// (pair 0) has a black background, and boldness and the foreground colour do not show.
const ScreenBuffer::Layout CELL_LAYOUT = {A_CHARTEXT, A_ATTRIBUTES, A_COLOR,
                                          A_REVERSE | A_UNDERLINE | A_STANDOUT};

// Curses would believe COLUMNS and LINES in the environment over the window's own size, and
// draw for a screen that is not there: the window's size wins wherever the terminal can
// report one, at the start and at every resize, and the environment counts only where it
// cannot. Before newterm, which takes the size as told here.
void preferWindowSize() {
  int width = 0;
  int height = 0;
  const bool sized = windowSize(&width, &height);
  use_env(sized ? FALSE : TRUE);
  use_tioctl(sized ? TRUE : FALSE);
}

// The modes the game plays in, set once: keys at once, without echo, a return as it comes,
// reads that never wait. Ctrl-S would stop the output until Ctrl-Q, with the game blocked in a
// write: without flow control both are ordinary keys. Curses keeps its own copy of the modes
// it sets, which it puts back whenever it comes back to its mode; that copy is taken again
// here so that it keeps the change to flow control. Leaving curses restores the terminal's
// own modes.
void setGameModes() {
  cbreak();
  nonl();
  noecho();
  nodelay(stdscr, TRUE);
  set_escdelay(25);  // a short wait after Esc, as editors use: Esc alone must not stall a frame
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_iflag & IXON) != 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
}

// Until curses has once left its mode and come back, it writes to the terminal at every
// cursor move, a system call for each row an update touches; leaving and coming back once,
// after newterm and before anything is drawn, lets each update go out in one write. That is
// what this ncurses was seen to do, not something curses promises.
void settleOutput() {
  endwin();
  doupdate();
}

// The capability names below are term.h's macros for fields of `cur_term`, the description
// of the screen newterm made, so this comes after newterm (before it there is none to change)
// and before the first frame goes out. Without the terminal's line scrolling curses updates a
// moved picture in place: scrolling would open lines in the terminal's own blank, which is not
// the board's black, and every opened line would then be written again blank by blank.
void trimDescription() {
  change_scroll_region = nullptr;
  insert_line = nullptr;
  parm_insert_line = nullptr;
  delete_line = nullptr;
  parm_delete_line = nullptr;
  scroll_forward = nullptr;
  scroll_reverse = nullptr;
  parm_index = nullptr;
  parm_rindex = nullptr;
  // Curses weighs every cursor move it makes by formatting each way it could make it from
  // the terminal's parameterised capabilities. Left with the one absolute move and the single
  // steps (one column or row at a time, carriage return), it formats one string a move: less
  // work for each update, for a few more bytes where a column or row move would have been a
  // little shorter.
  cursor_home = nullptr;
  column_address = nullptr;
  row_address = nullptr;
  parm_right_cursor = nullptr;
  parm_left_cursor = nullptr;
  parm_up_cursor = nullptr;
  parm_down_cursor = nullptr;
}

// Whether the terminal type has a compiled description where curses looks for one: a type
// curses refuses may still be described, as a generic one is.
bool isDescribed(const std::string& type) {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO")) {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  const std::string system = "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";
  const char* listed = std::getenv("TERMINFO_DIRS");
  std::string list = listed != nullptr ? listed : system;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(':', start), list.size());
    const std::string folder = list.substr(start, end - start);
    if (folder.empty()) {
      list.replace(start, 0, system);
      continue;
    }
    folders.push_back(folder);
    start = end + 1;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(type[0]));
  for (const std::string& folder : folders) {
    for (const std::string& letter : {std::string(1, type[0]), std::string(hex)}) {
      std::string path = folder;
      path += "/";
      path += letter;
      path += "/";
      path += type;
      if (access(path.c_str(), R_OK) == 0) {
        return true;
      }
    }
  }
  return false;
}

// The attributes each colour number is drawn with; returns whether the terminal lacks colours.
// After newterm: the colours and attributes are the screen's terminal's. Colour number n is
// colour n on black, as curses numbers its colours.
bool choosePalette(unsigned int* attributes) {
  // NO_COLOR set to anything but nothing asks for no colours, whatever the terminal has.
  const char* noColor = std::getenv("NO_COLOR");
  const bool coloursWanted = noColor == nullptr || *noColor == '\0';
  if (coloursWanted && has_colors()) {
    start_color();
    use_default_colors();
    for (short pair = COLOR_BLACK; pair <= COLOR_WHITE; pair++) {
      // Curses takes pair 0 as well, yet sends no colour for it: colour 0 stays in the
      // terminal's own colours.
      init_pair(pair, pair, COLOR_BLACK);
      // Every character the game draws is bold.
      attributes[pair] = A_BOLD | COLOR_PAIR(pair);
    }
    return false;
  }
  // Without colours, hostile red and magenta are in reverse video, the green and cyan of
  // powerups and shields underlined, and white bold as always, so that every kind of object
  // keeps a look of its own; attributes the terminal lacks are left out.
  const chtype looks[] = {
      A_NORMAL,                 // black
      A_BOLD | A_REVERSE,       // red
      A_BOLD | A_UNDERLINE,     // green
      A_NORMAL,                 // yellow
      A_REVERSE | A_UNDERLINE,  // blue
      A_REVERSE,                // magenta
      A_UNDERLINE,              // cyan
      A_BOLD,                   // white
  };
  const chtype available = termattrs();
  for (int color = COLOR_BLACK; color <= COLOR_WHITE; color++) {
    attributes[color] = looks[color] & (available | A_BOLD);
  }
  return true;
}

}  // namespace

CursesConsole& CursesConsole::getInstance() {
  static CursesConsole console;
  return console;
}

namespace {
Console* standIn = nullptr;
}  // namespace

Console& Console::get() {
  return standIn != nullptr ? *standIn : CursesConsole::getInstance();
}

void Console::use(Console* console) {
  standIn = console;
}

// `columnCount`, not `columns`: term.h defines `columns` and `lines` as macros.
int CursesConsole::check(std::string* problem, int* columnCount, int* rowCount) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *problem = "the game needs a terminal: its input and output are not one";
    return -1;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    *problem = "TERM is not set: the game cannot tell what kind of terminal this is";
    return -1;
  }
  if (std::strcmp(type, "dumb") == 0) {
    *problem = "TERM is dumb: the game needs a terminal that can place the cursor";
    return -1;
  }
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    // Curses refuses a hardcopy terminal and a generic type whose description it has: neither
    // can place the cursor.
    if (error == 1) {
      *problem = std::string("TERM is '") + type +
                 "', a hardcopy terminal: the game needs one that can place the cursor";
    } else if (error == 0 && std::strchr(type, '/') == nullptr && isDescribed(type)) {
      *problem = std::string("TERM is '") + type +
                 "', a generic terminal type: the game needs one that can place the cursor";
    } else {
      *problem = std::string("unknown terminal type '") + type + "' (TERM): no description of it";
    }
    return -1;
  }
  const bool canPlace = isCapability(capability("cup"));
  const int describedColumns = tigetnum(const_cast<char*>("cols"));
  const int describedRows = tigetnum(const_cast<char*>("lines"));
  del_curterm(cur_term);
  if (!canPlace) {
    *problem = std::string("TERM is '") + type + "', a terminal that cannot place the cursor";
    return -1;
  }
  // Where the window cannot tell its size, the description's, which COLUMNS and LINES in the
  // environment override, is all there is.
  if (!windowSize(columnCount, rowCount)) {
    *columnCount = describedColumns > 0 ? describedColumns : 0;
    *rowCount = describedRows > 0 ? describedRows : 0;
  }
  if (*columnCount > LARGEST_SIDE || *rowCount > LARGEST_SIDE) {
    *problem = "the terminal is " + std::to_string(*columnCount) + "x" + std::to_string(*rowCount) +
               ": the game can take at most " + std::to_string(LARGEST_SIDE) + " columns and " +
               std::to_string(LARGEST_SIDE) + " rows";
    return -1;
  }
  return 0;
}

int CursesConsole::open() {
  if (!waitForForeground()) {
    return -1;
  }
  preferWindowSize();
  {
    // The terminal changes hands with no signal in between: a signal's treatment finds the
    // modes to put back and the sequences to send ready, or the terminal not yet taken.
    const SignalHold hold;
    termios found{};
    const bool readable = tcgetattr(STDOUT_FILENO, &found) == 0;
    handover.fd = STDOUT_FILENO;
    handover.first = found;
    handover.haveFirst = readable;
    // Unlike initscr, newterm reports a terminal it cannot use instead of ending the program
    // with a message that would land in the log.
    if (newterm(nullptr, stdout, stdin) == nullptr) {
      handover.haveFirst = false;
      return -1;
    }
    prepareScreen(false);
    setGameModes();
    // These are the modes the game plays in, put back whenever it comes back from a stop.
    termios game{};
    handover.haveGame = tcgetattr(STDOUT_FILENO, &game) == 0;
    handover.game = game;
  }
  settleOutput();
  window = newwin(0, 0, 0, 0);
  leaveok(window, TRUE);
  // Every frame is sent whole: curses need not look for typed keys while it updates.
  typeahead(-1);
  trimDescription();
  look.layout = CELL_LAYOUT;
  look.monochrome = choosePalette(look.colors);
  // Cleared cells are bold blanks on black too, like the blanks the game draws, so that curses
  // need not reset and set attributes around every cell that changes.
  look.blank = ' ' | A_BOLD | COLOR_PAIR(COLOR_WHITE);
  // The notice of a terminal too small stands out from the board in reverse video.
  look.notice = (look.monochrome ? A_BOLD | (termattrs() & A_REVERSE) : look.blank | A_REVERSE) &
                A_ATTRIBUTES;
  wbkgdset(window, look.blank);
  werase(window);
  keypad(stdscr, TRUE);
  curs_set(0);
  readEarly.clear();
  answerKey = answersStatus() ? defineAnswerKey() : -1;
  if (answerKey >= 0) {
    pacer.restart(steadyMillis(), driverBytesPerSecond());
    requestStatus();
  }
  return 0;
}

void CursesConsole::close() {
  if (window == nullptr) {
    return;
  }
  // Ended while away (`kill %1` after bg): the terminal is left as the shell has it.
  if (cameBack()) {
    leaveScreen();
  }
  const SignalHold hold;
  onScreen = 0;
  away = 0;
  handover.haveFirst = false;
  handover.haveGame = false;
  handover.leaveLength = 0;
  handover.enterLength = 0;
  window = nullptr;
}

void CursesConsole::leaveScreen() {
  // Answers still on their way would reach the shell as typed text: a terminal that answers
  // is given a moment to send them, and they are read here. One that has not answered yet
  // may be about to (the game can end in its first frames) or may never: it is given less.
  // Keys read meanwhile are dropped, as the game's own are at its end.
  const long giveUp =
      steadyMillis() + (pacer.isAnswering() ? LAST_ANSWERS_MS : FIRST_ANSWER_AT_END_MS);
  while (answerKey >= 0 && pacer.waitingAnswers() > 0 && steadyMillis() < giveUp) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 20) < 0 && errno != EINTR) {
      break;
    }
    for (ConsoleInput read = readFromCurses();
         read.kind != ConsoleInput::NOTHING && read.kind != ConsoleInput::GONE;
         read = readFromCurses()) {
    }
  }
  answerKey = -1;
  owedAnswers.store(0);
  readEarly.clear();
  curs_set(1);
  endwin();
}

bool CursesConsole::cameBack() {
  if (away == 0) {
    return true;
  }
  // Stopped as the terminal stops a job in the background, until the shell brings the game to
  // the foreground; an ending signal meanwhile (`kill %1` sends one, then a continue) ends the
  // wait, and the game then ends without touching the terminal.
  if (!waitForForeground()) {
    return false;
  }
  const SignalHold hold;
  away = 0;
  if (handover.haveGame) {
    tcsetattr(handover.fd, TCSANOW, &handover.game);
  }
  writeAll(handover.enter, handover.enterLength);
  // Whatever the shell showed meanwhile is painted over whole, at the size the terminal has
  // now.
  clearok(curscr, TRUE);
  changeCount.fetch_add(1);
  return true;
}

bool CursesConsole::isOpen() const {
  return window != nullptr;
}

const Console::Look& CursesConsole::getLook() const {
  return look;
}

unsigned int CursesConsole::attributesOf(int color) const {
  if (color >= COLOR_BLACK && color <= COLOR_WHITE) {
    return look.colors[color];
  }
  return look.monochrome ? A_BOLD : A_BOLD | COLOR_PAIR(color);
}

int CursesConsole::getColumns() const {
  return COLS;
}

int CursesConsole::getRows() const {
  return LINES;
}

int CursesConsole::getVisibleColumns() const {
  return window != nullptr ? getmaxx(window) : 0;
}

int CursesConsole::getVisibleRows() const {
  return window != nullptr ? getmaxy(window) : 0;
}

void CursesConsole::fit(int columnCount, int rowCount) {
  if (window == nullptr || !cameBack()) {
    return;
  }
  // The game, not curses, hears of a new size (the signal's treatment is the game's), and a
  // game continued after a stop may find any size: curses is told the window's size whenever
  // it differs from what curses has, up to the most curses is told of.
  int width = 0;
  int height = 0;
  if (windowSize(&width, &height)) {
    width = std::min(width, LARGEST_SIDE);
    height = std::min(height, LARGEST_SIDE);
  }
  if (width > 0 && height > 0 && is_term_resized(height, width)) {
    resizeterm(height, width);
  }
  // A window cannot outgrow the screen, so it goes back to the picture's size only as far as
  // the terminal now allows.
  wresize(window, std::min(rowCount, LINES), std::min(columnCount, COLS));
  // Curses may now have a word about the new size among the keys.
  sizeWordHeld = true;
  // Answers to the requests sent before a stop may have gone to the shell, and a new size
  // may be a new terminal: the pacing starts over from a request.
  if (answerKey >= 0) {
    pacer.resume();
    requestStatus();
  }
}

unsigned long CursesConsole::changes() const {
  return changeCount.load();
}

size_t CursesConsole::send(const std::vector<ScreenBuffer::Span>& spans, bool whole,
                           size_t leading) {
  if (!cameBack()) {
    return 0;
  }
  const long now = answerKey >= 0 ? steadyMillis() : 0;
  if (answerKey >= 0) {
    const bool answering = pacer.isAnswering();
    const bool due = pacer.frameDue(now, pacer.wantsDriverQueue() ? driverQueued() : -1);
    if (answering != pacer.isAnswering()) {
      oweAnswers();
    }
    if (!due) {
      return 0;
    }
  }
  // A slow line takes the leading spans and then as many more as fit in the bytes the pacer
  // gives a frame, at least one in all; the rest wait for a later frame.
  size_t count = spans.size();
  if (!whole && isSlow()) {
    const long room = pacer.partBytes();
    long part = 0;
    count = 0;
    while (count < spans.size()) {
      const long cost = estimatedBytes(spans[count]);
      if (count >= std::max<size_t>(leading, 1) && part + cost > room) {
        break;
      }
      part += cost;
      count++;
    }
  }
  if (whole) {
    clearok(curscr, TRUE);
  }
  for (size_t at = 0; at < count; at++) {
    const ScreenBuffer::Span& span = spans[at];
    mvwaddchnstr(window, span.row, span.column, span.cells, span.length);
  }
  wnoutrefresh(window);
  // What the update really costs the line, colour changes and cursor moves included, is what
  // curses writes: the kernel counts it, where it can. The record is open only meanwhile, so
  // that it never takes a descriptor the game needs (with few left, the estimate serves).
  const int record = answerKey >= 0 ? openWriteRecord() : -1;
  const long before = writtenSoFar(record);
  doupdate();
  const long after = before >= 0 ? writtenSoFar(record) : -1;
  if (record >= 0) {
    ::close(record);
  }
  if (answerKey < 0) {
    return count;
  }
  long bytes = after - before;
  if (before < 0 || after < before) {
    bytes = 0;
    for (size_t at = 0; at < count; at++) {
      bytes += estimatedBytes(spans[at]);
    }
  }
  if (pacer.frameSent(now, bytes)) {
    requestStatus();
    // A terminal close by answers within a few milliseconds: the answer is read at once
    // rather than a frame later.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, ANSWER_WAIT_MS) > 0) {
      readAhead();
    }
  }
  return count;
}

bool CursesConsole::isSlow() const {
  return answerKey >= 0 && pacer.isAnswering() && pacer.isSlow();
}

void CursesConsole::requestStatus() {
  // Curses has written out everything before: the request goes behind it.
  size_t done = 0;
  while (done < sizeof STATUS_REQUEST - 1) {
    const ssize_t wrote =
        write(STDOUT_FILENO, STATUS_REQUEST + done, sizeof STATUS_REQUEST - 1 - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return;
    }
    done += static_cast<size_t>(wrote);
  }
  pacer.requestSent(steadyMillis());
  oweAnswers();
}

void CursesConsole::oweAnswers() {
  // A terminal that has not answered yet may be about to: a crash in the first frames waits
  // for it as for any other, within the same bound.
  owedAnswers.store(pacer.waitingAnswers());
}

void CursesConsole::readAhead() {
  for (ConsoleInput read = readFromCurses(); read.kind != ConsoleInput::NOTHING;
       read = readFromCurses()) {
    if (read.kind != ConsoleInput::OTHER) {
      readEarly.push_back(read);
    }
    if (read.kind == ConsoleInput::GONE) {
      return;
    }
  }
}

int CursesConsole::waiting() {
  if (!cameBack()) {
    return 0;
  }
  if (!readEarly.empty()) {
    return 1;
  }
  // One look at the terminal says whether anything waits and whether it is still there.
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&terminal, 1, 0);
  if (ready > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    return -1;
  }
  const bool held = sizeWordHeld;
  sizeWordHeld = false;
  return ready > 0 || held ? 1 : 0;
}

ConsoleInput CursesConsole::read() {
  if (!cameBack()) {
    return ConsoleInput{};
  }
  if (!readEarly.empty()) {
    const ConsoleInput early = readEarly.front();
    readEarly.pop_front();
    return early;
  }
  return readFromCurses();
}

ConsoleInput CursesConsole::readFromCurses() {
  ConsoleInput input;
  errno = 0;
  const int key = wgetch(stdscr);
  if (key == ERR) {
    input.kind = errno == EIO ? ConsoleInput::GONE : ConsoleInput::NOTHING;
  } else if (answerKey >= 0 && key == answerKey) {
    // The terminal's answer to a status request, not a key: the line has carried everything
    // sent before the request.
    pacer.answered(steadyMillis());
    oweAnswers();
    input.kind = ConsoleInput::OTHER;
  } else if (key == KEY_RESIZE || inUnknownSequence(key)) {
    // Not a key the player pressed: curses' word about the size it was told of in fit, which
    // the loop has acted on already, or part of a sequence curses did not know.
    input.kind = ConsoleInput::OTHER;
  } else if (key == KEY_MOUSE) {
    MEVENT mouse{};
    const bool click = getmouse(&mouse) == OK && (mouse.bstate & BUTTON1_CLICKED) != 0;
    input.kind = click ? ConsoleInput::CLICK : ConsoleInput::OTHER;
    input.x = mouse.x;
    input.y = mouse.y;
  } else {
    input.kind = ConsoleInput::KEY;
    input.key = key;
  }
  return input;
}

bool CursesConsole::inUnknownSequence(int key) {
  const int escape = 27;
  if (sequence == AFTER_O) {
    sequence = NO_SEQUENCE;
    return true;
  }
  if (sequence == IN_BRACKET) {
    // Parameters and intermediates go on; a final byte ends the sequence. A key curses did
    // know ends it too, and counts.
    if (key >= 0x20 && key <= 0x3f) {
      parameterBytes++;
      answerSoFar = answerSoFar && parameterBytes == 1 && key == STATUS_ANSWER[2];
      return true;
    }
    sequence = NO_SEQUENCE;
    if (answerKey >= 0 && answerSoFar && parameterBytes == 1 && key == STATUS_ANSWER[3]) {
      pacer.answered(steadyMillis());
      oweAnswers();
    }
    return key >= 0x40 && key <= 0x7e;
  }
  if (key != escape) {
    return false;
  }
  // Curses hands back an Esc it could not match with what followed it, and then what followed,
  // at once: a lone Esc has nothing after it yet.
  const int next = wgetch(stdscr);
  if (next == 'O') {
    sequence = AFTER_O;
    return true;
  }
  if (next == '[') {
    sequence = IN_BRACKET;
    parameterBytes = 0;
    answerSoFar = true;
    return true;
  }
  if (next != ERR) {
    ungetch(next);
  }
  return false;
}

void CursesConsole::reportClicks(bool on) {
  if (!cameBack()) {
    return;
  }
  mousemask(on ? ALL_MOUSE_EVENTS : 0, nullptr);
  // The ways out of the game's screen turn off whatever this turned on.
  prepareScreen(on);
}

void CursesConsole::prepareScreen(bool mouse) {
  // Curses' own words for mouse reports, as it turns them on and off; without them, the
  // plain button reports curses uses by default on a terminal that sends mouse keys.
  char mouseOn[64] = {};
  char mouseOff[64] = {};
  if (mouse) {
    const char* modes = capability("XM");
    if (isCapability(modes)) {
      std::strncpy(mouseOn, tiparm(modes, 1), sizeof mouseOn - 1);
      std::strncpy(mouseOff, tiparm(modes, 0), sizeof mouseOff - 1);
    } else if (isCapability(capability("kmous"))) {
      std::strncpy(mouseOn, "\033[?1000h", sizeof mouseOn - 1);
      std::strncpy(mouseOff, "\033[?1000l", sizeof mouseOff - 1);
    }
  }
  const SignalHold hold;
  handover.leaveLength = 0;
  append(handover.leave, &handover.leaveLength, sizeof handover.leave, capability("sgr0"));
  append(handover.leave, &handover.leaveLength, sizeof handover.leave, mouseOff);
  append(handover.leave, &handover.leaveLength, sizeof handover.leave, capability("rmkx"));
  append(handover.leave, &handover.leaveLength, sizeof handover.leave, capability("cnorm"));
  append(handover.leave, &handover.leaveLength, sizeof handover.leave, capability("rmcup"));
  handover.enterLength = 0;
  append(handover.enter, &handover.enterLength, sizeof handover.enter, capability("smcup"));
  append(handover.enter, &handover.enterLength, sizeof handover.enter, capability("smkx"));
  append(handover.enter, &handover.enterLength, sizeof handover.enter, capability("civis"));
  append(handover.enter, &handover.enterLength, sizeof handover.enter, mouseOn);
  onScreen = 1;
}

void CursesConsole::restore(bool forGood) {
  // Away, or in the background, the terminal is the shell's: setting its modes would stop the
  // game here, in a signal's treatment, and there is no screen of the game's to leave.
  if (away != 0 || !inForeground()) {
    return;
  }
  readOwedAnswers(forGood);
  if (onScreen != 0) {
    writeAll(handover.leave, handover.leaveLength);
  }
  if (handover.haveFirst) {
    tcsetattr(handover.fd, TCSANOW, &handover.first);
  }
}

void CursesConsole::comeBack() {
  // Continued in the background (`bg` after Ctrl-Z, or the continue `kill %1` sends after its
  // ending signal), the game stays away from the shell's terminal: setting its modes here
  // would stop the game again in this treatment, with the ending signal held back behind it,
  // and so for good. The game's next use of the terminal waits for the foreground, or ends.
  if (onScreen != 0 && (away != 0 || !inForeground())) {
    away = 1;
    changeCount.fetch_add(1);
    return;
  }
  // A stop that never let go of the screen (SIGSTOP and SIGCONT from a process that shares out
  // the processor, many times a second) finds the terminal in the game's own modes, as it
  // left it: nothing is sent, and nothing repainted. Whoever had the terminal meanwhile (the
  // shell after Ctrl-Z or a stop, or the game's own Ctrl-Z) left other modes.
  if (onScreen != 0 && handover.haveGame) {
    termios now{};
    if (tcgetattr(handover.fd, &now) == 0 && sameModes(now, handover.game)) {
      return;
    }
  }
  if (onScreen != 0) {
    // The modes first: a game continued in the background stops here again, before it writes.
    if (handover.haveGame) {
      tcsetattr(handover.fd, TCSANOW, &handover.game);
    }
    writeAll(handover.enter, handover.enterLength);
  }
  changeCount.fetch_add(1);
}

void CursesConsole::noteResize() {
  changeCount.fetch_add(1);
}
