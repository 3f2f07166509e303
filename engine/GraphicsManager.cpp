#include "engine/GraphicsManager.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/LogManager.h"
#include "engine/Utility.h"

#include <curses.h>
#include <term.h>  // last: it defines short macros for the terminal's capabilities

namespace {

// What the signal handlers need to hand the terminal back, prepared before any signal can
// come, so that the handlers only write bytes and set modes.
struct TerminalState {
  int fd = STDOUT_FILENO;
  termios original{};
  bool haveOriginal = false;
  char leave[512] = {};
  size_t leaveLength = 0;
  char enter[512] = {};
  size_t enterLength = 0;
};

TerminalState terminal;
volatile sig_atomic_t repaintWanted = 0;

const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction previousCrashActions[sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]];

void append(char* sequence, size_t* length, size_t capacity, const char* bytes) {
  if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) {
    return;
  }
  const size_t more = std::strlen(bytes);
  if (*length + more < capacity) {
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): counted by its length, not ended
    std::memcpy(sequence + *length, bytes, more);
    *length += more;
  }
}

void appendCapability(char* sequence, size_t* length, size_t capacity, const char* name) {
  append(sequence, length, capacity, tigetstr(const_cast<char*>(name)));
}

// A terminal that takes no output (its emulator stuck, or stopped) must not hold the
// process up: each wait for room is bounded, and after that the rest is given up.
void writeAll(const char* bytes, size_t length) {
  const int flags = fcntl(terminal.fd, F_GETFL);
  const bool blocking = flags != -1 && (flags & O_NONBLOCK) == 0;
  if (blocking) {
    fcntl(terminal.fd, F_SETFL, flags | O_NONBLOCK);
  }
  while (length > 0) {
    const ssize_t done = write(terminal.fd, bytes, length);
    if (done > 0) {
      bytes += done;
      length -= static_cast<size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) {
      continue;
    }
    pollfd room{terminal.fd, POLLOUT, 0};
    if (done == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || poll(&room, 1, 500) <= 0) {
      break;
    }
  }
  if (blocking) {
    fcntl(terminal.fd, F_SETFL, flags);
  }
}

// The sequences that leave and re-enter the game's screen: the alternate screen, the hidden
// cursor, the keypad's application mode and mouse reports.
void prepareSequences() {
  const bool mouse = tigetstr(const_cast<char*>("kmous")) != nullptr;
  terminal.leaveLength = 0;
  appendCapability(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, "sgr0");
  if (mouse) {
    append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, "\033[?1000l");
  }
  appendCapability(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, "rmkx");
  appendCapability(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, "cnorm");
  appendCapability(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, "rmcup");
  terminal.enterLength = 0;
  appendCapability(terminal.enter, &terminal.enterLength, sizeof terminal.enter, "smcup");
  appendCapability(terminal.enter, &terminal.enterLength, sizeof terminal.enter, "smkx");
  appendCapability(terminal.enter, &terminal.enterLength, sizeof terminal.enter, "civis");
  if (mouse) {
    append(terminal.enter, &terminal.enterLength, sizeof terminal.enter, "\033[?1000h");
  }
}

void onCrash(int signal) {
  GraphicsManager::restoreTerminal();
  // Whatever was there before (the default, or a sanitizer's report) takes over.
  for (size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; i++) {
    if (CRASH_SIGNALS[i] == signal) {
      sigaction(signal, &previousCrashActions[i], nullptr);
    }
  }
  raise(signal);
}

void onSuspend(int) {
  const int savedErrno = errno;
  termios gameModes{};
  const bool haveGameModes = tcgetattr(terminal.fd, &gameModes) == 0;
  GraphicsManager::restoreTerminal();

  // Stop for real, with the default action, until the shell continues the game.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &suspend, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);

  if (haveGameModes) {
    tcsetattr(terminal.fd, TCSANOW, &gameModes);
  }
  writeAll(terminal.enter, terminal.enterLength);
  repaintWanted = 1;
  errno = savedErrno;
}

void removeHandlers() {
  for (size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; i++) {
    sigaction(CRASH_SIGNALS[i], &previousCrashActions[i], nullptr);
  }
  signal(SIGTSTP, SIG_DFL);
  terminal.leaveLength = 0;
}

void installHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onCrash;
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; i++) {
    sigaction(CRASH_SIGNALS[i], &action, &previousCrashActions[i]);
  }
  struct sigaction suspend {};
  sigemptyset(&suspend.sa_mask);
  suspend.sa_handler = onSuspend;
  suspend.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &suspend, nullptr);
}

}  // namespace

GraphicsManager::GraphicsManager() : buffer(nullptr), screenColumns(0), screenRows(0) {}

int GraphicsManager::checkTerminal(std::string* problem, int* columnCount, int* rowCount) {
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
    *problem = std::string("unknown terminal type '") + type + "' (TERM): no description of it";
    return -1;
  }
  const char* placeCursor = tigetstr(const_cast<char*>("cup"));
  const int describedColumns = tigetnum(const_cast<char*>("cols"));
  const int describedRows = tigetnum(const_cast<char*>("lines"));
  const bool canPlace = placeCursor != nullptr && placeCursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!canPlace) {
    *problem = std::string("TERM is '") + type + "', a terminal that cannot place the cursor";
    return -1;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    *columnCount = size.ws_col;
    *rowCount = size.ws_row;
  } else {
    *columnCount = describedColumns > 0 ? describedColumns : 0;
    *rowCount = describedRows > 0 ? describedRows : 0;
  }
  return 0;
}

void GraphicsManager::restoreTerminal() {
  writeAll(terminal.leave, terminal.leaveLength);
  if (terminal.haveOriginal) {
    tcsetattr(terminal.fd, TCSANOW, &terminal.original);
  }
}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphicsManager;
  return graphicsManager;
}

int GraphicsManager::startUp() {
  LogManager::getInstance().writeLog("GraphicsManager::startUp: GraphicsManager starting\n");
  terminal.fd = STDOUT_FILENO;
  terminal.haveOriginal = tcgetattr(terminal.fd, &terminal.original) == 0;
  // Unlike initscr, newterm reports a terminal it cannot use instead of ending the program
  // with a message that would land in the log.
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    return -1;
  }
  prepareSequences();
  installHandlers();
  // Ctrl-S would stop the output until Ctrl-Q, with the game blocked in a write: without flow
  // control both are ordinary keys. Curses keeps its own copy of the modes it sets, taken
  // again here so that its later changes keep this one; leaving curses restores the
  // terminal's own modes.
  termios modes{};
  if (tcgetattr(terminal.fd, &modes) == 0 && (modes.c_iflag & IXON) != 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(terminal.fd, TCSANOW, &modes);
    def_prog_mode();
  }
  buffer = newwin(0, 0, 0, 0);
  screenColumns = getmaxx(buffer);
  screenRows = getmaxy(buffer);
  werase(buffer);
  leaveok(buffer, TRUE);
  if (has_colors()) {
    start_color();
    for (short pair = COLOR_BLACK_ON_BLACK; pair <= COLOR_WHITE_ON_BLACK; pair++) {
      init_pair(pair, pair, COLOR_BLACK);
    }
  }
  // Bold stays on for the whole run: every character the game draws is bold.
  wattr_on(buffer, A_BOLD, nullptr);
  // Cleared cells are bold blanks on black too, like the blanks the game draws, so that curses
  // need not reset and set attributes around every cell that changes.
  wbkgdset(buffer, ' ' | A_BOLD | COLOR_PAIR(COLOR_WHITE_ON_BLACK));
  werase(buffer);
  return Manager::startUp();
}

void GraphicsManager::shutDown() {
  LogManager::getInstance().writeLog("GraphicsManager::shutDown: Shutting down GraphicsManager\n");
  endwin();
  removeHandlers();
  Manager::shutDown();
}

int GraphicsManager::drawCh(Position pos, char ch, int color) {
  const Position cell = worldToView(pos);
  wattr_on(buffer, COLOR_PAIR(color), nullptr);
  if (wmove(buffer, cell.getY(), cell.getX()) == OK) {
    // A control byte would move the cursor or expand into blanks; anything that is not
    // printable ASCII is shown as a question mark instead.
    const bool printable = ch >= ' ' && ch <= '~';
    waddch(buffer, static_cast<chtype>(printable ? ch : '?'));
  }
  wattr_off(buffer, COLOR_PAIR(color), nullptr);
  return 0;
}

int GraphicsManager::drawString(Position pos, std::string str, Justification just, int color) {
  const int length = static_cast<int>(str.size());
  int x = pos.getX();
  if (just == CENTER_JUSTIFIED) {
    x -= length / 2;
  } else if (just == RIGHT_JUSTIFIED) {
    x -= length;
  }
  for (int i = 0; i < length; i++) {
    drawCh(Position(x + i, pos.getY()), str[i], color);
  }
  return 0;
}

int GraphicsManager::drawFrame(Position pos, Frame frame, bool centered, int color) {
  const std::string picture = frame.getString();
  if (picture.empty()) {
    return -1;
  }
  const int width = frame.getWidth();
  const int height = frame.getHeight();
  const int dx = centered ? width / 2 : 0;
  const int dy = centered ? height / 2 : 0;
  const size_t cells = picture.size();
  for (int row = 0; row < height; row++) {
    for (int column = 0; column < width; column++) {
      const size_t index = static_cast<size_t>(width) * row + column;
      if (index >= cells) {
        return 0;
      }
      drawCh(Position(pos.getX() - dx + column, pos.getY() - dy + row), picture[index], color);
    }
  }
  return 0;
}

void GraphicsManager::swapBuffers() {
  if (repaintWanted != 0) {
    repaintWanted = 0;
    clearok(curscr, TRUE);
  }
  wrefresh(buffer);
  werase(buffer);
}

void GraphicsManager::resized() {
  if (buffer == nullptr) {
    return;
  }
  // Curses has already fitted its windows to the new size and repaints the whole screen on
  // the next refresh by itself; a window cannot outgrow the screen, so it goes back to the
  // starting size only as far as the terminal now allows.
  wresize(buffer, screenRows < LINES ? screenRows : LINES,
          screenColumns < COLS ? screenColumns : COLS);
}

int GraphicsManager::getHorizontal() const {
  return screenColumns;
}

int GraphicsManager::getVertical() const {
  return screenRows;
}

WINDOW* GraphicsManager::getBuffer() const {
  return buffer;
}
