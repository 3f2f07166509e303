/*
 * Turns drawing calls in world positions into cells of a back buffer and passes the changes to the
 * terminal once a frame. The draw calls convert the position with worldToView, look up the
 * colour's attributes and put characters; swapBuffers closes the frame, and send decides what goes
 * out first and what is kept back for later. The console pointer is set between a successful
 * startUp and shutDown, and code that needs the terminal tests it first. Repaint requests and
 * focus rows carry over between frames, so the order in which swapBuffers and send update them
 * matters.
 */
#include "engine/GraphicsManager.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/CursesConsole.h"
#include "engine/LogManager.h"
#include "engine/WorldManager.h"

int GraphicsManager::checkTerminal(std::string* problem, int* columns, int* rows) {
  return CursesConsole::check(problem, columns, rows);
}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphicsManager;
  return graphicsManager;
}

int GraphicsManager::startUp() {
  LogManager::getInstance().writeLog("GraphicsManager::startUp: GraphicsManager starting\n");
  Console& terminal = Console::get();
  // On failure this returns before the console pointer is set, so shutDown, resized and
  // swapBuffers leave the terminal alone.
  if (terminal.open() != 0) {
    return -1;
  }
  console = &terminal;
  const Console::Look& look = terminal.getLook();
  std::copy(look.colors, look.colors + 8, colorAttributes);
  noticeAttributes = look.notice;
  notice.clear();
  repaintWanted = false;
  focusDrawn = Rows();
  focusShown = Rows();
  nextRow = 0;
  backBuffer.reset(terminal.getVisibleColumns(), terminal.getVisibleRows(), look.layout, look.blank,
                   look.monochrome);
  return Manager::startUp();
}

void GraphicsManager::shutDown() {
  LogManager::getInstance().writeLog("GraphicsManager::shutDown: Shutting down GraphicsManager\n");
  if (console != nullptr) {
    console->close();
    console = nullptr;
  }
  Manager::shutDown();
}

unsigned int GraphicsManager::attributesOf(int color) const {
  // The range test guards the eight-entry table; another number is left to the console, or gets 0
  // when there is none.
  if (color >= COLOR_BLACK_ON_BLACK && color <= COLOR_WHITE_ON_BLACK) {
    return colorAttributes[color];
  }
  return console != nullptr ? console->attributesOf(color) : 0;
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
  // Five characters at x = 10 start at 10 - 5 / 2 = 8 when centred and fill 8 to 12;
  // right-justified they start at 5 and fill 5 to 9.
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
  // With top = -2, height 5 and 24 visible rows, endRow is min(5, 26) = 5, so rows 2 to 4 are
  // drawn on screen rows 0 to 2.
  for (int row = std::max(0, -top); row < endRow && width > 0; row++) {
    // Widened to long before multiplying, so that a large width times row does not overflow an
    // int.
    const long start = static_cast<long>(width) * row;
    if (start >= cells) {
      break;
    }
    // The last row may be short: with width 10 and 25 characters, row 2 starts at 20 and gets 5
    // cells, and row 3 would start at 30 and ends the loop.
    const int length = static_cast<int>(std::min<long>(width, cells - start));
    backBuffer.put(corner.getX(), top + row, picture.data() + start, length, attributes);
  }
  return 0;
}

void GraphicsManager::setFocus(Box area) {
  const Position corner = worldToView(area.getCorner());
  // Clamping leaves top past bottom for an area off the screen, which counts as no focus: a corner
  // at row 30 on 24 visible rows gives top 30 and bottom 23.
  focusDrawn.top = std::max(0, corner.getY());
  focusDrawn.bottom = std::min(backBuffer.getVisibleRows(), corner.getY() + area.getVertical()) - 1;
}

void GraphicsManager::swapBuffers() {
  const int rows = backBuffer.getVisibleRows();
  // Put last, so it covers whatever the frame drew there; a notice wider than the screen loses its
  // right end.
  if (!notice.empty() && rows > 0) {
    const int width = backBuffer.getVisibleColumns();
    const int length = std::min(static_cast<int>(notice.size()), width);
    const int first = (width - length) / 2;
    backBuffer.put(first, rows - 1, notice.data(), length, noticeAttributes);
  }
  // The request and the focus are taken and cleared before sending, because send may set
  // repaintWanted again.
  const bool whole = repaintWanted;
  repaintWanted = false;
  const Rows focus = focusDrawn;
  focusDrawn = Rows();
  // endFrame stands first in the condition so that the frame is closed even when there is no
  // terminal.
  if (backBuffer.endFrame(whole) && console != nullptr) {
    send(whole, focus);
  }
}

void GraphicsManager::send(bool whole, Rows focus) {
  // A frame that goes out in part sends first the rows where the focus is and where it shows,
  // so that what the player steers never shows twice, nor nowhere; then the others from where
  // the last part stopped.
  Rows first = focus.top <= focus.bottom ? focus : focusShown;
  // Joins both ranges into one: focus on rows 10 to 12, shown before on 8 to 10, gives 8 to 12.
  if (focus.top <= focus.bottom && focusShown.top <= focusShown.bottom) {
    first.top = std::min(focus.top, focusShown.top);
    first.bottom = std::max(focus.bottom, focusShown.bottom);
  }
  const std::vector<ScreenBuffer::Span>& spans = backBuffer.spans();
  size_t leading = 0;
  if (!whole && console->isSlow()) {
    backBuffer.putFirst(first.top, first.bottom, nextRow);
    // Counts the spans at the front that lie in the focus rows; this must follow putFirst, which
    // arranges them. For a whole picture or a fast line the count stays 0.
    while (leading < spans.size() && spans[leading].row >= first.top &&
           spans[leading].row <= first.bottom) {
      leading++;
    }
  }
  const size_t sent = console->send(spans, whole, leading);
  if (sent == 0) {
    // The line has not carried the frames before: this one waits in the back buffer's
    // comparison, and the next frame sent shows the newest picture.
    backBuffer.takeBack();
    // swapBuffers has already cleared the request, so a refused full repaint is asked for again.
    // focusShown keeps its old rows, since the picture on show has not changed.
    repaintWanted = whole;
    return;
  }
  focusShown = focus;
  if (sent < spans.size()) {
    // The turn moves on only when rows beyond the focus went out: with 3 leading spans, 5 sent and
    // the fifth on row 14, the next part goes on from row 15.
    if (sent > leading) {
      nextRow = spans[sent - 1].row + 1;
    }
    backBuffer.takeBack(sent);
  }
}

void GraphicsManager::resized() {
  if (console == nullptr) {
    return;
  }
  const int screenColumns = backBuffer.getColumns();
  const int screenRows = backBuffer.getRows();
  // The size asked for is the one fixed at start-up, not the current visible one, so a terminal
  // that grows back gets the full picture again.
  console->fit(screenColumns, screenRows);
  backBuffer.setVisible(console->getVisibleColumns(), console->getVisibleRows());
  notice.clear();
  if (backBuffer.getVisibleColumns() < screenColumns || backBuffer.getVisibleRows() < screenRows) {
    notice = " The terminal is " + std::to_string(console->getColumns()) + "x" +
             std::to_string(console->getRows()) + ": the game needs " +
             std::to_string(screenColumns) + "x" + std::to_string(screenRows) + " ";
  }
  repaintWanted = true;
}

int GraphicsManager::getHorizontal() const {
  return backBuffer.getColumns();
}

int GraphicsManager::getVertical() const {
  return backBuffer.getRows();
}
