// The smallest C++ program that starts curses the way the game does and keeps it running: the
// yardstick for the game's resident memory.

#include <curses.h>
#include <unistd.h>

#include <string>

int main() {
  initscr();
  WINDOW* window = newwin(0, 0, 0, 0);
  keypad(stdscr, TRUE);
  cbreak();
  noecho();
  nodelay(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    for (short pair = 0; pair < 8; pair++) {
      init_pair(pair, pair, COLOR_BLACK);
    }
  }
  const std::string text = "curses only";
  for (;;) {
    wgetch(stdscr);
    mvwaddstr(window, 0, 0, text.c_str());
    wrefresh(window);
    usleep(33000);
  }
}
