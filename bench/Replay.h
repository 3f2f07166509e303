#ifndef BENCH_REPLAY_H
#define BENCH_REPLAY_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Console.h"

// A level's screens as the terminal's window held them after each frame, for sending again
// with nothing of the game around them. On file: columns, rows and frame count as three 32-bit
// numbers, then each frame's cells row after row.
struct Recording {
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t frames = 0;
  std::vector<unsigned int> cells;

  // Appends a screen of `columns` by `rows` cells. With `plain`, every blank that shows only
  // the board's black is kept as the look's cleared cell, whatever colour drew it: the screen as
  // a player sees it, as a plain curses program would draw it.
  void capture(const std::vector<unsigned int>& screen, int width, int height,
               const Console::Look& look, bool plain);
  bool save(const std::string& path) const;
  bool load(const std::string& path);
};

// Stands between the game and the real terminal: hands every call on, and keeps, cell by cell,
// what the frames the terminal took have put into its window.
class RecordingConsole : public Console {
 public:
  RecordingConsole();

  // The window's cells, row after row, as the frames sent so far left them.
  const std::vector<unsigned int>& screen() const { return window; }

  int open() override;
  void close() override { real.close(); }
  bool isOpen() const override { return real.isOpen(); }
  const Look& getLook() const override { return real.getLook(); }
  unsigned int attributesOf(int color) const override { return real.attributesOf(color); }
  int getColumns() const override { return real.getColumns(); }
  int getRows() const override { return real.getRows(); }
  int getVisibleColumns() const override { return real.getVisibleColumns(); }
  int getVisibleRows() const override { return real.getVisibleRows(); }
  void fit(int columns, int rows) override { real.fit(columns, rows); }
  unsigned long changes() const override { return real.changes(); }
  size_t send(const std::vector<ScreenBuffer::Span>& spans, bool whole, size_t leading) override;
  bool isSlow() const override { return real.isSlow(); }
  int waiting() override { return real.waiting(); }
  ConsoleInput read() override { return real.read(); }
  void reportClicks(bool on) override { real.reportClicks(on); }

 private:
  Console& real;
  int width;
  std::vector<unsigned int> window;
};

#endif  // BENCH_REPLAY_H
