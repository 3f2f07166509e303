#ifndef BENCH_REPLAY_H
#define BENCH_REPLAY_H

#include <cstdint>
#include <string>
#include <vector>

typedef struct _win_st WINDOW;

// A level's screens as curses' window held them after each frame, for sending again with plain
// curses calls. On file: columns, rows and frame count as three 32-bit numbers, then each
// frame's cells (curses characters) row after row.
struct Recording {
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t frames = 0;
  std::vector<unsigned int> cells;

  // Appends what the window holds now. With `plain`, every blank that shows only the board's
  // black is kept as the window's cleared cell, whatever colour drew it: the screen as a player
  // sees it, as a plain curses program would draw it.
  void capture(WINDOW* window, bool plain);
  bool save(const std::string& path) const;
  bool load(const std::string& path);
};

#endif  // BENCH_REPLAY_H
