#include "engine/GraphicsManager.h"

#include <curses.h>

#include "engine/LogManager.h"
#include "engine/Utility.h"

GraphicsManager::GraphicsManager() : buffer(nullptr) {}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphicsManager;
  return graphicsManager;
}

int GraphicsManager::startUp() {
  LogManager::getInstance().writeLog("GraphicsManager::startUp: GraphicsManager starting\n");
  initscr();
  buffer = newwin(0, 0, 0, 0);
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
  return Manager::startUp();
}

void GraphicsManager::shutDown() {
  LogManager::getInstance().writeLog("GraphicsManager::shutDown: Shutting down GraphicsManager\n");
  endwin();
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
  wrefresh(buffer);
  werase(buffer);
}

int GraphicsManager::getHorizontal() const {
  return buffer == nullptr ? 0 : getmaxx(buffer);
}

int GraphicsManager::getVertical() const {
  return buffer == nullptr ? 0 : getmaxy(buffer);
}

WINDOW* GraphicsManager::getBuffer() const {
  return buffer;
}
