#include "engine/GraphicsManager.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "engine/LogManager.h"
#include "engine/TerminalGuard.h"
#include "engine/Utility.h"

#include <curses.h>
#include <term.h>  // last: it defines short macros for the terminal's capabilities

namespace {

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

// What shows on a blank besides its background: every colour pair but the terminal's own
// (pair 0) has a black background, and boldness and the foreground colour do not show.
const chtype SHOWN_ON_BLANKS = A_REVERSE | A_UNDERLINE | A_STANDOUT;

// Unchanged cells between two changed ones that curses sends again rather than move the
// cursor over them (a cursor move costs about as many bytes).
const int SHORT_GAP = 4;

bool isPlainBlank(chtype cell) {
  return (cell & A_CHARTEXT) == ' ' && (cell & SHOWN_ON_BLANKS) == 0 && (cell & A_COLOR) != 0;
}

}  // namespace

static_assert(std::is_same<chtype, unsigned int>::value,
              "the back buffer keeps curses characters as unsigned int");

GraphicsManager::GraphicsManager()
    : buffer(nullptr),
      screenColumns(0),
      screenRows(0),
      visibleColumns(0),
      visibleRows(0),
      colorAttributes{},
      blank(' '),
      monochrome(false),
      repaintWanted(false),
      noticeAttributes(0) {}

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
  // Where the window cannot tell its size, the description's, which COLUMNS and LINES in the
  // environment override, is all there is.
  if (!windowSize(columnCount, rowCount)) {
    *columnCount = describedColumns > 0 ? describedColumns : 0;
    *rowCount = describedRows > 0 ? describedRows : 0;
  }
  return 0;
}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphicsManager;
  return graphicsManager;
}

int GraphicsManager::startUp() {
  LogManager::getInstance().writeLog("GraphicsManager::startUp: GraphicsManager starting\n");
  // Curses would believe COLUMNS and LINES in the environment over the window's own size, and
  // draw for a screen that is not there: the window's size wins wherever the terminal can
  // report one, at the start and at every resize, and the environment counts only where it
  // cannot.
  int width = 0;
  int height = 0;
  const bool sized = windowSize(&width, &height);
  use_env(sized ? FALSE : TRUE);
  use_tioctl(sized ? TRUE : FALSE);
  // The terminal changes hands with no signal in between: a signal's treatment finds the
  // modes to put back and the sequences to send ready, or the terminal not yet taken.
  TerminalGuard::holdSignals();
  TerminalGuard::takeOver(STDOUT_FILENO);
  // Unlike initscr, newterm reports a terminal it cannot use instead of ending the program
  // with a message that would land in the log.
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    TerminalGuard::handBack();
    TerminalGuard::releaseSignals();
    return -1;
  }
  TerminalGuard::prepareScreen(false);
  // Ctrl-S would stop the output until Ctrl-Q, with the game blocked in a write: without flow
  // control both are ordinary keys. Curses keeps its own copy of the modes it sets, taken
  // again here so that its later changes keep this one; leaving curses restores the
  // terminal's own modes.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_iflag & IXON) != 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  TerminalGuard::keepGameModes();
  TerminalGuard::releaseSignals();
  // Until curses has once left its mode and come back, it writes to the terminal at every
  // cursor move, a system call for each row an update touches; leaving and coming back now,
  // before anything is drawn, lets each update go out in one write.
  endwin();
  doupdate();
  buffer = newwin(0, 0, 0, 0);
  screenColumns = getmaxx(buffer);
  screenRows = getmaxy(buffer);
  visibleColumns = screenColumns;
  visibleRows = screenRows;
  werase(buffer);
  leaveok(buffer, TRUE);
  // Every frame is sent whole: curses need not look for typed keys while it updates.
  typeahead(-1);
  // Without the terminal's line scrolling curses updates a moved picture in place. Scrolling
  // would open lines in the terminal's own blank, which is not the board's black, and every
  // opened line would then be written again blank by blank.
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
  // the terminal's parameterised capabilities, about half the work of a busy update. Left
  // with the one absolute move and the single steps (one column or row at a time, carriage
  // return), it formats one string a move: its updates take about 30 % less work, for about
  // 2 % more bytes where a column or row move would have been a little shorter.
  cursor_home = nullptr;
  column_address = nullptr;
  row_address = nullptr;
  parm_right_cursor = nullptr;
  parm_left_cursor = nullptr;
  parm_up_cursor = nullptr;
  parm_down_cursor = nullptr;
  monochrome = !has_colors();
  if (!monochrome) {
    start_color();
    use_default_colors();
    for (short pair = COLOR_BLACK_ON_BLACK; pair <= COLOR_WHITE_ON_BLACK; pair++) {
      init_pair(pair, pair, COLOR_BLACK);
      // Every character the game draws is bold.
      colorAttributes[pair] = A_BOLD | COLOR_PAIR(pair);
    }
  } else {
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
    for (int color = COLOR_BLACK_ON_BLACK; color <= COLOR_WHITE_ON_BLACK; color++) {
      colorAttributes[color] = looks[color] & (available | A_BOLD);
    }
  }
  // Cleared cells are bold blanks on black too, like the blanks the game draws, so that curses
  // need not reset and set attributes around every cell that changes.
  blank = ' ' | A_BOLD | COLOR_PAIR(COLOR_WHITE_ON_BLACK);
  // The notice of a terminal too small stands out from the board in reverse video.
  noticeAttributes =
      (monochrome ? A_BOLD | (termattrs() & A_REVERSE) : blank | A_REVERSE) & A_ATTRIBUTES;
  notice.clear();
  repaintWanted = false;
  wbkgdset(buffer, blank);
  werase(buffer);
  const size_t cells = static_cast<size_t>(screenColumns) * static_cast<size_t>(screenRows);
  drawn.assign(cells, blank);
  shown.assign(cells, blank);
  sent.assign(cells, blank);
  return Manager::startUp();
}

void GraphicsManager::shutDown() {
  LogManager::getInstance().writeLog("GraphicsManager::shutDown: Shutting down GraphicsManager\n");
  endwin();
  TerminalGuard::handBack();
  Manager::shutDown();
}

unsigned int GraphicsManager::attributesOf(int color) const {
  if (color >= COLOR_BLACK_ON_BLACK && color <= COLOR_WHITE_ON_BLACK) {
    return colorAttributes[color];
  }
  return monochrome ? A_BOLD : A_BOLD | COLOR_PAIR(color);
}

void GraphicsManager::put(int y, int first, int end, const char* text, unsigned int attributes) {
  // A blank that shows only the board's black is kept as the cleared cell, whatever colour
  // drew it, so that a frame that looks like the last one is found equal to it.
  const unsigned int space =
      monochrome || isPlainBlank(' ' | attributes) ? blank : ' ' | attributes;
  unsigned int* cell = drawn.data() + static_cast<size_t>(y) * screenColumns;
  for (int x = first; x < end; x++) {
    // A control byte would move the cursor or expand into blanks; anything that is not
    // printable ASCII is shown as a question mark instead.
    const char ch = text[x - first];
    if (ch == ' ') {
      cell[x] = space;
    } else {
      cell[x] = static_cast<unsigned char>(ch > ' ' && ch <= '~' ? ch : '?') | attributes;
    }
  }
}

int GraphicsManager::drawCh(Position pos, char ch, int color) {
  const Position cell = worldToView(pos);
  const int x = cell.getX();
  const int y = cell.getY();
  if (x >= 0 && x < visibleColumns && y >= 0 && y < visibleRows) {
    put(y, x, x + 1, &ch, attributesOf(color));
  }
  return 0;
}

int GraphicsManager::drawString(Position pos, const std::string& str, Justification just,
                                int color) {
  const int length = static_cast<int>(str.size());
  int x = pos.getX();
  if (just == CENTER_JUSTIFIED) {
    x -= length / 2;
  } else if (just == RIGHT_JUSTIFIED) {
    x -= length;
  }
  const Position start = worldToView(Position(x, pos.getY()));
  const int y = start.getY();
  if (y < 0 || y >= visibleRows) {
    return 0;
  }
  const int first = std::max(start.getX(), 0);
  const int end = std::min(start.getX() + length, visibleColumns);
  if (first < end) {
    put(y, first, end, str.data() + (first - start.getX()), attributesOf(color));
  }
  return 0;
}

int GraphicsManager::drawFrame(Position pos, const Frame& frame, bool centered, int color) {
  const std::string picture = frame.getString();
  if (picture.empty()) {
    return -1;
  }
  const int width = frame.getWidth();
  const int height = frame.getHeight();
  const int dx = centered ? width / 2 : 0;
  const int dy = centered ? height / 2 : 0;
  const Position corner = worldToView(Position(pos.getX() - dx, pos.getY() - dy));
  const int left = corner.getX();
  const int top = corner.getY();
  // Only the rows and columns that fall on the screen are looked at, and none past the end
  // of a picture shorter than its size says.
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(height, visibleRows - top);
  const int firstColumn = std::max(0, -left);
  const int endColumn = std::min(width, visibleColumns - left);
  const unsigned int attributes = attributesOf(color);
  const long cells = static_cast<long>(picture.size());
  for (int row = firstRow; row < endRow && firstColumn < endColumn; row++) {
    const long start = static_cast<long>(width) * row;
    const int end = static_cast<int>(std::min<long>(endColumn, cells - start));
    if (end <= firstColumn) {
      break;
    }
    put(top + row, left + firstColumn, left + end, picture.data() + start + firstColumn,
        attributes);
  }
  return 0;
}

unsigned int GraphicsManager::firstCharacterAttributes(bool whole) const {
  for (size_t cell = 0; cell < drawn.size(); cell++) {
    const unsigned int now = drawn[cell];
    if ((!whole && now == shown[cell]) || now == blank) {
      continue;
    }
    return now & A_ATTRIBUTES;
  }
  return blank & A_ATTRIBUTES;
}

void GraphicsManager::swapBuffers() {
  if (!notice.empty() && visibleRows > 0) {
    const int length = std::min(static_cast<int>(notice.size()), visibleColumns);
    const int first = (visibleColumns - length) / 2;
    put(visibleRows - 1, first, first + length, notice.data(), noticeAttributes);
  }
  bool whole = false;
  if (repaintWanted) {
    repaintWanted = false;
    clearok(curscr, TRUE);
    whole = true;
  }
  if (!whole && drawn == shown) {
    std::fill(drawn.begin(), drawn.end(), blank);
    return;
  }
  // The attributes in use when curses reaches a cell. Curses ends every update in the
  // terminal's own colours, whose blank may not be black, so each update has to set
  // attributes before anything goes out: blanks met before the first character take that
  // character's attributes (where a blank in them still shows black), so that a moved letter
  // and the blank it left need only one change.
  chtype current = firstCharacterAttributes(whole);
  for (int y = 0; y < visibleRows; y++) {
    const size_t row = static_cast<size_t>(y) * screenColumns;
    const unsigned int* now = drawn.data() + row;
    const unsigned int* before = shown.data() + row;
    unsigned int* window = sent.data() + row;
    int first = whole ? 0 : visibleColumns;
    int last = whole ? visibleColumns - 1 : -1;
    for (int x = 0; x < visibleColumns && !whole; x++) {
      if (now[x] != before[x]) {
        first = std::min(first, x);
        last = x;
      }
    }
    // A blank shows nothing of its colour, so each blank that goes out takes the attributes
    // in use: a moving letter and its trail, or a letter and the blanks around it, then go
    // out with no attribute change between them. Curses writes a short gap of unchanged
    // cells again rather than move the cursor past it, so such gaps count as going out.
    int previous = first - 1;
    for (int x = first; x <= last; x++) {
      if (!whole && now[x] == before[x]) {
        continue;
      }
      const bool shortGap = x - previous - 1 <= SHORT_GAP;
      for (int at = shortGap ? previous + 1 : x; at <= x; at++) {
        if (now[at] == blank && isPlainBlank(' ' | current)) {
          window[at] = ' ' | current;
        } else {
          window[at] = now[at];
          current = now[at] & A_ATTRIBUTES;
        }
      }
      previous = x;
    }
    // The row goes to the window from its first to its last changed cell; curses then sends
    // the terminal what differs from what it shows.
    if (first <= last) {
      mvwaddchnstr(buffer, y, first, window + first, last - first + 1);
    }
  }
  wnoutrefresh(buffer);
  doupdate();
  drawn.swap(shown);
  std::fill(drawn.begin(), drawn.end(), blank);
}

void GraphicsManager::resized() {
  if (buffer == nullptr) {
    return;
  }
  // The game, not curses, hears of a new size (the signal's treatment is the game's), and a
  // game continued after a stop may find any size: curses is told the window's size whenever
  // it differs from what curses has.
  int width = 0;
  int height = 0;
  if (windowSize(&width, &height) && is_term_resized(height, width)) {
    resizeterm(height, width);
  }
  // A window cannot outgrow the screen, so it goes back to the starting size only as far as
  // the terminal now allows.
  wresize(buffer, screenRows < LINES ? screenRows : LINES,
          screenColumns < COLS ? screenColumns : COLS);
  visibleColumns = getmaxx(buffer);
  visibleRows = getmaxy(buffer);
  notice.clear();
  if (visibleColumns < screenColumns || visibleRows < screenRows) {
    notice = " The terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
             ": the game needs " + std::to_string(screenColumns) + "x" +
             std::to_string(screenRows) + " ";
  }
  repaintWanted = true;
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
