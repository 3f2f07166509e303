#ifndef ENGINE_MEMORYCONSOLE_H
#define ENGINE_MEMORYCONSOLE_H

#include <deque>
#include <string>
#include <vector>

#include "engine/Console.h"

// A terminal in memory, for runs that show nothing to anyone, such as tests of the game's
// logic: it takes no terminal, keeps the last picture sent to it as characters, and hands the
// game the keys and clicks put into it. Its cells have a layout of its own: the character in
// the low byte, the colour number in the next, and bits for bold, reverse and underline.
class MemoryConsole : public Console {
 public:
  static const unsigned int BOLD = 1u << 16;
  static const unsigned int REVERSE = 1u << 17;
  static const unsigned int UNDERLINE = 1u << 18;

  // A terminal of that many columns and rows.
  explicit MemoryConsole(int columns = 80, int rows = 24);

  int open() override;
  void close() override;
  bool isOpen() const override;

  const Look& getLook() const override;
  unsigned int attributesOf(int color) const override;

  int getColumns() const override;
  int getRows() const override;
  int getVisibleColumns() const override;
  int getVisibleRows() const override;
  void fit(int columns, int rows) override;
  unsigned long changes() const override;

  // Keeps the spans' characters in the picture; takes every frame whole.
  size_t send(const std::vector<ScreenBuffer::Span>& spans, bool whole, size_t leading) override;
  bool isSlow() const override;

  int waiting() override;
  ConsoleInput read() override;
  void reportClicks(bool on) override;

  // What the game is to read next: a key code, a button-1 click at a screen cell.
  void typeKey(int key);
  void click(int x, int y);
  // The terminal goes away: from now on every look says so.
  void hangUp();
  // The terminal takes a new size, as a resize would; the game loop acts on it.
  void resize(int columns, int rows);
  // A continue after a stop: the game loop repaints.
  void resume();

  // The last picture sent: one row's characters, and the cell at a column and row (0 when
  // none was ever sent there).
  std::string row(int y) const;
  unsigned int cell(int x, int y) const;
  // How many frames were sent, and how many of them whole.
  int framesSent() const { return frames; }
  int wholeFramesSent() const { return wholeFrames; }
  bool mouseReports() const { return clicks; }

 private:
  int columnCount;
  int rowCount;
  int visibleColumns = 0;
  int visibleRows = 0;
  bool opened = false;
  bool gone = false;
  bool clicks = false;
  unsigned long changeCount = 0;
  int frames = 0;
  int wholeFrames = 0;
  Look look{};
  std::vector<unsigned int> picture;  // the terminal's cells, row after row
  std::deque<ConsoleInput> inputs;
};

#endif  // ENGINE_MEMORYCONSOLE_H
