#include "engine/ScreenBuffer.h"

#include <algorithm>
#include <cstddef>

namespace {

// Unchanged cells between two changed ones that curses sends again rather than move the
// cursor over them (a cursor move costs about as many bytes).
const int SHORT_GAP = 4;

// A control byte would move the cursor or expand into blanks; anything that is not printable
// ASCII is shown as a question mark instead.
unsigned int shownCharacter(char ch) {
  return static_cast<unsigned char>(ch > ' ' && ch <= '~' ? ch : '?');
}

}  // namespace

ScreenBuffer::ScreenBuffer()
    : layout{},
      cleared(' '),
      blanksCleared(false),
      columnCount(0),
      rowCount(0),
      visibleColumnCount(0),
      visibleRowCount(0),
      canTakeBack(false) {}

void ScreenBuffer::reset(int width, int height, Layout cellLayout, unsigned int clearedCell,
                         bool everyBlankCleared) {
  layout = cellLayout;
  cleared = clearedCell;
  blanksCleared = everyBlankCleared;
  columnCount = width;
  rowCount = height;
  visibleColumnCount = width;
  visibleRowCount = height;
  const size_t cells = static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount);
  drawn.assign(cells, cleared);
  shown.assign(cells, cleared);
  sent.assign(cells, cleared);
  shownBefore.assign(cells, cleared);
  // One span a row at most, and never more cells than the screen's: ending a frame never
  // allocates.
  changed.clear();
  changed.reserve(static_cast<size_t>(rowCount));
  overwritten.clear();
  overwritten.reserve(cells);
  canTakeBack = false;
}

void ScreenBuffer::setVisible(int width, int height) {
  visibleColumnCount = std::min(width, columnCount);
  visibleRowCount = std::min(height, rowCount);
}

bool ScreenBuffer::isPlainBlank(unsigned int cell) const {
  return (cell & layout.character) == ' ' && (cell & layout.showsOnBlank) == 0 &&
         (cell & layout.color) != 0;
}

unsigned int ScreenBuffer::blankIn(unsigned int attributes) const {
  return blanksCleared || isPlainBlank(' ' | attributes) ? cleared : ' ' | attributes;
}

void ScreenBuffer::put(int x, int y, const char* text, int length, unsigned int attributes) {
  if (y < 0 || y >= visibleRowCount) {
    return;
  }
  const int first = std::max(x, 0);
  const int end =
      static_cast<int>(std::min<long>(static_cast<long>(x) + length, visibleColumnCount));
  const unsigned int space = blankIn(attributes);
  unsigned int* cell = drawn.data() + static_cast<size_t>(y) * columnCount;
  for (int at = first; at < end; at++) {
    const char ch = text[at - x];
    cell[at] = ch == ' ' ? space : shownCharacter(ch) | attributes;
  }
}

void ScreenBuffer::putCharacter(int x, int y, char ch, unsigned int attributes) {
  if (x >= 0 && x < visibleColumnCount && y >= 0 && y < visibleRowCount) {
    drawn[static_cast<size_t>(y) * columnCount + x] =
        ch == ' ' ? blankIn(attributes) : shownCharacter(ch) | attributes;
  }
}

unsigned int ScreenBuffer::firstCharacterAttributes(bool whole) const {
  for (size_t cell = 0; cell < drawn.size(); cell++) {
    const unsigned int now = drawn[cell];
    if ((!whole && now == shown[cell]) || now == cleared) {
      continue;
    }
    return now & layout.attributes;
  }
  return cleared & layout.attributes;
}

void ScreenBuffer::takeBack() {
  if (!canTakeBack) {
    return;
  }
  canTakeBack = false;
  const unsigned int* before = overwritten.data();
  for (const Span& span : changed) {
    std::copy(before, before + span.length,
              sent.begin() + static_cast<long>(span.row) * columnCount + span.column);
    before += span.length;
  }
  changed.clear();
  shown.swap(shownBefore);
}

bool ScreenBuffer::endFrame(bool whole) {
  changed.clear();
  overwritten.clear();
  canTakeBack = false;
  if (!whole && drawn == shown) {
    std::fill(drawn.begin(), drawn.end(), cleared);
    return false;
  }
  // The attributes in use when the terminal reaches a cell. Curses ends every update in the
  // terminal's own colours, whose blank may not be black, so each update has to set
  // attributes before anything goes out: blanks met before the first character take that
  // character's attributes (where a blank in them still shows black), so that a moved letter
  // and the blank it left need only one change.
  unsigned int current = firstCharacterAttributes(whole);
  for (int y = 0; y < visibleRowCount; y++) {
    const size_t row = static_cast<size_t>(y) * columnCount;
    const unsigned int* now = drawn.data() + row;
    const unsigned int* before = shown.data() + row;
    unsigned int* window = sent.data() + row;
    int first = whole ? 0 : visibleColumnCount;
    int last = whole ? visibleColumnCount - 1 : -1;
    for (int x = 0; x < visibleColumnCount && !whole; x++) {
      if (now[x] != before[x]) {
        first = std::min(first, x);
        last = x;
      }
    }
    // A blank shows nothing of its colour, so each blank that goes out takes the attributes
    // in use: a moving letter and its trail, or a letter and the blanks around it, then go
    // out with no attribute change between them. Curses writes a short gap of unchanged
    // cells again rather than move the cursor past it, so such gaps count as going out.
    if (first <= last) {
      overwritten.insert(overwritten.end(), window + first, window + last + 1);
    }
    int previous = first - 1;
    for (int x = first; x <= last; x++) {
      if (!whole && now[x] == before[x]) {
        continue;
      }
      const bool shortGap = x - previous - 1 <= SHORT_GAP;
      for (int at = shortGap ? previous + 1 : x; at <= x; at++) {
        if (now[at] == cleared && isPlainBlank(' ' | current)) {
          window[at] = ' ' | current;
        } else {
          window[at] = now[at];
          current = now[at] & layout.attributes;
        }
      }
      previous = x;
    }
    // The row goes to the window from its first to its last changed cell; curses then sends
    // the terminal what differs from what it shows.
    if (first <= last) {
      changed.push_back(Span{y, first, last - first + 1, window + first});
    }
  }
  // The frame is the picture on show; the one before is kept for takeBack, and its cells make
  // the next frame's, cleared.
  shownBefore.swap(shown);
  shown.swap(drawn);
  std::fill(drawn.begin(), drawn.end(), cleared);
  canTakeBack = true;
  return true;
}
