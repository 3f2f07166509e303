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
#include "engine/WorldManager.h"

#include <curses.h>
// Last: term.h names the terminal's capabilities with short macros, `columns` and `lines`
// among them, each standing for a field of `cur_term`, the description curses works with.
#include <term.h>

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
const ScreenBuffer::Layout CELL_LAYOUT = {A_CHARTEXT, A_ATTRIBUTES, A_COLOR,
                                          A_REVERSE | A_UNDERLINE | A_STANDOUT};

static_assert(std::is_same<chtype, unsigned int>::value,
              "the back buffer keeps curses characters as unsigned int");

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

// Ctrl-S would stop the output until Ctrl-Q, with the game blocked in a write: without flow
// control both are ordinary keys. Curses keeps its own copy of the modes it sets, which it
// puts back whenever it comes back to its mode; after newterm, that copy is taken again here
// so that it keeps this change. Leaving curses restores the terminal's own modes.
void takeFlowControl() {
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

// The attributes each colour number is drawn with; returns whether the terminal lacks colours.
// After newterm: the colours and attributes are the screen's terminal's.
bool choosePalette(unsigned int* attributes) {
  if (has_colors()) {
    start_color();
    use_default_colors();
    for (short pair = COLOR_BLACK_ON_BLACK; pair <= COLOR_WHITE_ON_BLACK; pair++) {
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
  for (int color = COLOR_BLACK_ON_BLACK; color <= COLOR_WHITE_ON_BLACK; color++) {
    attributes[color] = looks[color] & (available | A_BOLD);
  }
  return true;
}

}  // namespace

// `columnCount`, not `columns`: term.h defines `columns` and `lines` as macros.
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
  const bool canPlace = isCapability(tigetstr(const_cast<char*>("cup")));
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
  return 0;
}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphicsManager;
  return graphicsManager;
}

int GraphicsManager::startUp() {
  LogManager::getInstance().writeLog("GraphicsManager::startUp: GraphicsManager starting\n");
  preferWindowSize();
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
  // Flow control goes before the guard keeps the game's modes, which every continue puts back.
  takeFlowControl();
  TerminalGuard::keepGameModes();
  TerminalGuard::releaseSignals();
  settleOutput();
  buffer = newwin(0, 0, 0, 0);
  leaveok(buffer, TRUE);
  // Every frame is sent whole: curses need not look for typed keys while it updates.
  typeahead(-1);
  trimDescription();
  monochrome = choosePalette(colorAttributes);
  clearScreen();
  return Manager::startUp();
}

void GraphicsManager::clearScreen() {
  // Cleared cells are bold blanks on black too, like the blanks the game draws, so that curses
  // need not reset and set attributes around every cell that changes.
  const chtype blank = ' ' | A_BOLD | COLOR_PAIR(COLOR_WHITE_ON_BLACK);
  // The notice of a terminal too small stands out from the board in reverse video.
  noticeAttributes =
      (monochrome ? A_BOLD | (termattrs() & A_REVERSE) : blank | A_REVERSE) & A_ATTRIBUTES;
  notice.clear();
  repaintWanted = false;
  wbkgdset(buffer, blank);
  werase(buffer);
  backBuffer.reset(getmaxx(buffer), getmaxy(buffer), CELL_LAYOUT, blank, monochrome);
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

int GraphicsManager::drawCh(Position pos, char ch, int color) {
  const Position cell = worldToView(pos);
  backBuffer.putCharacter(cell.getX(), cell.getY(), ch, attributesOf(color));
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
  backBuffer.put(start.getX(), start.getY(), str.data(), length, attributesOf(color));
  return 0;
}

int GraphicsManager::drawFrame(Position pos, const Frame& frame, bool centered, int color) {
  const std::string& picture = frame.getString();
  if (picture.empty()) {
    return -1;
  }
  const int width = frame.getWidth();
  const int height = frame.getHeight();
  const int dx = centered ? width / 2 : 0;
  const int dy = centered ? height / 2 : 0;
  const Position corner = worldToView(Position(pos.getX() - dx, pos.getY() - dy));
  const int top = corner.getY();
  const unsigned int attributes = attributesOf(color);
  // Only the rows that fall on the screen are looked at, and none past the end of a picture
  // shorter than its size says.
  const long cells = static_cast<long>(picture.size());
  const int endRow = std::min(height, backBuffer.getVisibleRows() - top);
  for (int row = std::max(0, -top); row < endRow && width > 0; row++) {
    const long start = static_cast<long>(width) * row;
    if (start >= cells) {
      break;
    }
    const int length = static_cast<int>(std::min<long>(width, cells - start));
    backBuffer.put(corner.getX(), top + row, picture.data() + start, length, attributes);
  }
  return 0;
}

void GraphicsManager::swapBuffers() {
  const int rows = backBuffer.getVisibleRows();
  if (!notice.empty() && rows > 0) {
    const int width = backBuffer.getVisibleColumns();
    const int length = std::min(static_cast<int>(notice.size()), width);
    const int first = (width - length) / 2;
    backBuffer.put(first, rows - 1, notice.data(), length, noticeAttributes);
  }
  const bool whole = repaintWanted;
  if (repaintWanted) {
    repaintWanted = false;
    clearok(curscr, TRUE);
  }
  if (!backBuffer.endFrame(whole)) {
    return;
  }
  for (const ScreenBuffer::Span& span : backBuffer.spans()) {
    mvwaddchnstr(buffer, span.row, span.column, span.cells, span.length);
  }
  wnoutrefresh(buffer);
  doupdate();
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
  const int screenColumns = backBuffer.getColumns();
  const int screenRows = backBuffer.getRows();
  wresize(buffer, std::min(screenRows, LINES), std::min(screenColumns, COLS));
  backBuffer.setVisible(getmaxx(buffer), getmaxy(buffer));
  notice.clear();
  if (backBuffer.getVisibleColumns() < screenColumns || backBuffer.getVisibleRows() < screenRows) {
    notice = " The terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) +
             ": the game needs " + std::to_string(screenColumns) + "x" +
             std::to_string(screenRows) + " ";
  }
  repaintWanted = true;
}

int GraphicsManager::getHorizontal() const {
  return backBuffer.getColumns();
}

int GraphicsManager::getVertical() const {
  return backBuffer.getRows();
}

WINDOW* GraphicsManager::getBuffer() const {
  return buffer;
}
