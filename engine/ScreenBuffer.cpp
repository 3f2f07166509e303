#include "engine/ScreenBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
      redrawAll(true),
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
  // One span a row at most: ending a frame never allocates.
  const size_t rows = static_cast<size_t>(rowCount);
  changed.clear();
  changed.reserve(rows);
  drawnRows.assign(rows, Row());
  shownRows.assign(rows, Row());
  redraw.assign(rows, 0);
  takenBack.assign(rows, 0);
  redrawAll = true;
  shownBefore.assign(cells, cleared);
  overwritten.clear();
  overwritten.reserve(cells);
  savedAt.clear();
  savedAt.reserve(rows);
  ordered.clear();
  ordered.reserve(rows);
  orderedSavedAt.clear();
  orderedSavedAt.reserve(rows);
  windowRow.assign(static_cast<size_t>(columnCount), cleared);
  canTakeBack = false;
}

void ScreenBuffer::setVisible(int width, int height) {
  visibleColumnCount = std::min(width, columnCount);
  visibleRowCount = std::min(height, rowCount);
  // What this frame drew so far stays as it was cut; every row is filled in and compared again.
  redrawAll = true;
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
  if (first >= end) {
    return;
  }
  Row& row = drawnRows[static_cast<size_t>(y)];
  row.runs.push_back(
      Run{first, end - first, attributes, static_cast<unsigned int>(row.text.size())});
  row.text.append(text + (first - x), static_cast<size_t>(end - first));
}

void ScreenBuffer::putCharacter(int x, int y, char ch, unsigned int attributes) {
  if (x >= 0 && x < visibleColumnCount && y >= 0 && y < visibleRowCount) {
    Row& row = drawnRows[static_cast<size_t>(y)];
    row.runs.push_back(Run{x, 1, attributes, static_cast<unsigned int>(row.text.size())});
    row.text.push_back(ch);
  }
}

bool ScreenBuffer::sameRuns(int y) const {
  const Row& now = drawnRows[static_cast<size_t>(y)];
  const Row& before = shownRows[static_cast<size_t>(y)];
  // Each run's text starts where the runs before it on the row left off, so the same runs in
  // the same order are the same bytes.
  static_assert(sizeof(Run) == 4 * sizeof(int), "runs are compared as bytes: no padding");
  return now.runs.size() == before.runs.size() && now.text == before.text &&
         (now.runs.empty() ||
          std::memcmp(now.runs.data(), before.runs.data(), now.runs.size() * sizeof(Run)) == 0);
}

void ScreenBuffer::drawRow(int y) {
  unsigned int* cell = drawn.data() + static_cast<size_t>(y) * columnCount;
  std::fill(cell, cell + columnCount, cleared);
  const Row& row = drawnRows[static_cast<size_t>(y)];
  for (const Run& run : row.runs) {
    const unsigned int space = blankIn(run.attributes);
    const char* text = row.text.data() + run.text;
    unsigned int* at = cell + run.x;
    for (int i = 0; i < run.length; i++) {
      const char ch = text[i];
      at[i] = ch == ' ' ? space : shownCharacter(ch) | run.attributes;
    }
  }
}

unsigned int ScreenBuffer::firstCharacterAttributes(bool whole) const {
  for (int y = 0; y < rowCount; y++) {
    if (redraw[static_cast<size_t>(y)] == 0) {
      continue;
    }
    const size_t row = static_cast<size_t>(y) * columnCount;
    for (size_t cell = row; cell < row + static_cast<size_t>(columnCount); cell++) {
      const unsigned int now = drawn[cell];
      if ((!whole && now == shown[cell]) || now == cleared) {
        continue;
      }
      return now & layout.attributes;
    }
  }
  return cleared & layout.attributes;
}

void ScreenBuffer::putFirst(int top, int bottom, int from) {
  if (!canTakeBack || changed.empty()) {
    return;
  }
  ordered.clear();
  orderedSavedAt.clear();
  auto take = [this](size_t span) {
    ordered.push_back(changed[span]);
    orderedSavedAt.push_back(savedAt[span]);
  };
  auto isFirst = [top, bottom](int row) { return row >= top && row <= bottom; };
  for (size_t span = 0; span < changed.size(); span++) {
    if (isFirst(changed[span].row)) {
      take(span);
    }
  }
  // The spans are top row first: the rest from `from` to the bottom, then from the top.
  for (int pass = 0; pass < 2; pass++) {
    for (size_t span = 0; span < changed.size(); span++) {
      const int row = changed[span].row;
      if (!isFirst(row) && (row >= from) == (pass == 0)) {
        take(span);
      }
    }
  }
  changed.swap(ordered);
  savedAt.swap(orderedSavedAt);
}

void ScreenBuffer::takeBack(size_t kept) {
  if (!canTakeBack) {
    return;
  }
  canTakeBack = false;
  for (size_t at = kept; at < changed.size(); at++) {
    const Span& span = changed[at];
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(span.row) * columnCount;
    const auto before = overwritten.begin() + static_cast<std::ptrdiff_t>(savedAt[at]);
    std::copy(before, before + span.length, sent.begin() + row + span.column);
    std::copy(shownBefore.begin() + row, shownBefore.begin() + row + columnCount,
              shown.begin() + row);
    // Its runs on show are the taken-back frame's: the row is filled in and compared again.
    takenBack[static_cast<size_t>(span.row)] = 1;
  }
  changed.resize(std::min(kept, changed.size()));
  savedAt.resize(changed.size());
}

bool ScreenBuffer::endFrame(bool whole) {
  changed.clear();
  overwritten.clear();
  savedAt.clear();
  canTakeBack = false;
  // Only the rows whose runs changed are filled in; the others hold the picture on show. After
  // a reset or a change of the visible part every row is.
  const bool everyRow = whole || redrawAll;
  bool anyRow = false;
  for (int y = 0; y < rowCount; y++) {
    const bool again = everyRow || takenBack[static_cast<size_t>(y)] != 0 || !sameRuns(y);
    takenBack[static_cast<size_t>(y)] = 0;
    redraw[static_cast<size_t>(y)] = again ? 1 : 0;
    if (again) {
      drawRow(y);
      anyRow = true;
    }
  }
  redrawAll = false;
  drawnRows.swap(shownRows);
  for (Row& row : drawnRows) {
    row.runs.clear();
    row.text.clear();
  }
  if (!anyRow) {
    return false;
  }
  // The attributes in use when the terminal reaches a cell. Curses ends every update in the
  // terminal's own colours, whose blank may not be black, so each update has to set
  // attributes before anything goes out: blanks met before the first character take that
  // character's attributes (where a blank in them still shows black), so that a moved letter
  // and the blank it left need only one change.
  unsigned int current = firstCharacterAttributes(whole);
  bool blackInCurrent = isPlainBlank(' ' | current);
  for (int y = 0; y < visibleRowCount; y++) {
    if (redraw[static_cast<size_t>(y)] == 0) {
      continue;
    }
    const size_t row = static_cast<size_t>(y) * columnCount;
    const unsigned int* now = drawn.data() + row;
    const unsigned int* before = shown.data() + row;
    unsigned int* window = sent.data() + row;
    // A blank shows nothing of its colour, so each blank that goes out takes the attributes
    // in use: a moving letter and its trail, or a letter and the blanks around it, then go
    // out with no attribute change between them. Curses writes a short gap of unchanged
    // cells again rather than move the cursor past it, so such gaps count as going out.
    // What the window holds on this row before the frame, for takeBack.
    std::copy(window, window + columnCount, windowRow.begin());
    int first = -1;
    int last = -1;
    for (int x = 0; x < visibleColumnCount; x++) {
      if (!whole) {
        // Unchanged cells are passed over four at a time.
        while (x + 4 <= visibleColumnCount &&
               std::memcmp(now + x, before + x, 4 * sizeof(unsigned int)) == 0) {
          x += 4;
        }
        if (x == visibleColumnCount) {
          break;
        }
        if (now[x] == before[x]) {
          continue;
        }
      }
      const bool shortGap = first >= 0 && x - last - 1 <= SHORT_GAP;
      if (first < 0) {
        first = x;
      }
      for (int at = shortGap ? last + 1 : x; at <= x; at++) {
        if (now[at] == cleared && blackInCurrent) {
          window[at] = ' ' | current;
        } else {
          window[at] = now[at];
          const unsigned int attributes = now[at] & layout.attributes;
          if (attributes != current) {
            current = attributes;
            blackInCurrent = isPlainBlank(' ' | current);
          }
        }
      }
      last = x;
    }
    // The row goes to the window from its first to its last changed cell; curses then sends
    // the terminal what differs from what it shows.
    if (first >= 0) {
      savedAt.push_back(overwritten.size());
      overwritten.insert(overwritten.end(), windowRow.begin() + first,
                         windowRow.begin() + last + 1);
      changed.push_back(Span{y, first, last - first + 1, window + first});
    }
  }
  // The redrawn rows are the picture on show now; the others already were. The rows they
  // replace are kept for takeBack.
  for (int y = 0; y < rowCount; y++) {
    if (redraw[static_cast<size_t>(y)] != 0) {
      const size_t row = static_cast<size_t>(y) * columnCount;
      std::copy(shown.begin() + static_cast<std::ptrdiff_t>(row),
                shown.begin() + static_cast<std::ptrdiff_t>(row + columnCount),
                shownBefore.begin() + static_cast<std::ptrdiff_t>(row));
      std::copy(drawn.begin() + static_cast<std::ptrdiff_t>(row),
                drawn.begin() + static_cast<std::ptrdiff_t>(row + columnCount),
                shown.begin() + static_cast<std::ptrdiff_t>(row));
    }
  }
  // A frame whose redrawn rows came out as they were needs no update.
  canTakeBack = whole || !changed.empty();
  return canTakeBack;
}
