/*
 * Stands in for a terminal with a vector of cells and a queue of inputs. Frames passed to send are
 * written into the cells, which row and cell read back; keys and clicks put in by typeKey and
 * click come out of read in the same order. open gives the picture its size, so it comes before
 * the first send. resize and resume only raise a counter for the game loop to notice through
 * changes.
 */
#include "engine/MemoryConsole.h"

#include <algorithm>

namespace {

const unsigned int CHARACTER = 0xffu;
const unsigned int COLOR = 0xff00u;

unsigned int colorBits(int color) {
  // Colour 7 becomes 0x700. The mask keeps a number above 255 out of the attribute bits: 256
  // shifted would be 0x10000, the bit for bold, and is cut to 0.
  return (static_cast<unsigned int>(color) << 8) & COLOR;
}

}  // namespace

MemoryConsole::MemoryConsole(int columns, int rows)
    : columnCount(std::max(columns, 0)), rowCount(std::max(rows, 0)) {
  look.layout = {CHARACTER, ~CHARACTER, COLOR, REVERSE | UNDERLINE};
  for (int color = 0; color < 8; color++) {
    look.colors[color] = BOLD | colorBits(color);
  }
  look.blank = ' ' | BOLD | colorBits(7);
  look.notice = BOLD | REVERSE | colorBits(7);
  look.monochrome = false;
}

int MemoryConsole::open() {
  opened = true;
  visibleColumns = columnCount;
  visibleRows = rowCount;
  // Opening again wipes the picture: a cell of 0 means nothing was sent there.
  picture.assign(static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount), 0);
  return 0;
}

void MemoryConsole::close() {
  opened = false;
}

bool MemoryConsole::isOpen() const {
  return opened;
}

const Console::Look& MemoryConsole::getLook() const {
  return look;
}

unsigned int MemoryConsole::attributesOf(int color) const {
  return BOLD | colorBits(color);
}

int MemoryConsole::getColumns() const {
  return columnCount;
}

int MemoryConsole::getRows() const {
  return rowCount;
}

int MemoryConsole::getVisibleColumns() const {
  return visibleColumns;
}

int MemoryConsole::getVisibleRows() const {
  return visibleRows;
}

void MemoryConsole::fit(int columns, int rows) {
  // Only the upper bound is applied: on 80 columns, asking for 100 gives 80.
  visibleColumns = std::min(columns, columnCount);
  visibleRows = std::min(rows, rowCount);
}

unsigned long MemoryConsole::changes() const {
  return changeCount;
}

size_t MemoryConsole::send(const std::vector<ScreenBuffer::Span>& spans, bool whole,
                           size_t /*leading*/) {
  frames++;
  if (whole) {
    wholeFrames++;
  }
  for (const ScreenBuffer::Span& span : spans) {
    // Spans are clipped to the terminal cell by cell, so one that starts at column -2 still shows
    // from its third cell on.
    if (span.row < 0 || span.row >= rowCount) {
      continue;
    }
    for (int i = 0; i < span.length; i++) {
      const int x = span.column + i;
      if (x >= 0 && x < columnCount) {
        picture[static_cast<size_t>(span.row) * static_cast<size_t>(columnCount) +
                static_cast<size_t>(x)] = span.cells[i];
      }
    }
  }
  // Spans that were clipped or skipped count as taken too, so the caller has nothing left to send
  // again.
  return spans.size();
}

bool MemoryConsole::isSlow() const {
  return false;
}

int MemoryConsole::waiting() {
  // A hang-up comes before any input still queued, here and in read, so those inputs are no longer
  // delivered.
  if (gone) {
    return -1;
  }
  return inputs.empty() ? 0 : 1;
}

ConsoleInput MemoryConsole::read() {
  if (gone) {
    ConsoleInput none;
    none.kind = ConsoleInput::GONE;
    return none;
  }
  if (inputs.empty()) {
    return ConsoleInput();
  }
  const ConsoleInput next = inputs.front();
  inputs.pop_front();
  return next;
}

void MemoryConsole::reportClicks(bool on) {
  clicks = on;
}

void MemoryConsole::typeKey(int key) {
  ConsoleInput input;
  input.kind = ConsoleInput::KEY;
  input.key = key;
  inputs.push_back(input);
}

void MemoryConsole::click(int x, int y) {
  // As a terminal does, no report at all while the game has mouse reports off.
  if (!clicks) {
    return;
  }
  ConsoleInput input;
  input.kind = ConsoleInput::CLICK;
  input.x = x;
  input.y = y;
  inputs.push_back(input);
}

void MemoryConsole::hangUp() {
  gone = true;
}

void MemoryConsole::resize(int columns, int rows) {
  // What was on show stays where it was, as far as the new size keeps it.
  std::vector<unsigned int> kept(
      static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0)), 0);
  // cell still reads with the old width, so the copy is made before the picture and the counts
  // change. From 80 by 24 to 40 by 30, columns 0 to 39 of rows 0 to 23 are kept and rows 24 to 29
  // start as 0. The visible size stays as it was until fit or open sets it.
  for (int y = 0; y < std::min(rows, rowCount); y++) {
    for (int x = 0; x < std::min(columns, columnCount); x++) {
      kept[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)] =
          cell(x, y);
    }
  }
  picture.swap(kept);
  columnCount = std::max(columns, 0);
  rowCount = std::max(rows, 0);
  changeCount++;
}

void MemoryConsole::resume() {
  changeCount++;
}

std::string MemoryConsole::row(int y) const {
  std::string text;
  for (int x = 0; x < columnCount; x++) {
    // Colour and attribute bits are dropped. A row outside the terminal comes out as all blanks,
    // since cell gives 0 there.
    const unsigned int character = cell(x, y) & CHARACTER;
    text += character == 0 ? ' ' : static_cast<char>(character);
  }
  return text;
}

unsigned int MemoryConsole::cell(int x, int y) const {
  if (x < 0 || y < 0 || x >= columnCount || y >= rowCount || picture.empty()) {
    return 0;
  }
  return picture[static_cast<size_t>(y) * static_cast<size_t>(columnCount) +
                 static_cast<size_t>(x)];
}
