#ifndef ENGINE_SCREENBUFFER_H
#define ENGINE_SCREENBUFFER_H

#include <cstddef>
#include <string>
#include <vector>

// The screen's cells, row after row, three times over: the frame being drawn, the picture on
// show, and what the window that shows it holds. A cell is a character code or'ed with its
// attributes, in the bit layout it is given (the buffer knows no curses). A blank that shows only
// the board's black is kept as the cleared cell, whatever drew it, so that a frame that looks
// like the one on show compares equal to it. Ending a frame gives, for each row that differs,
// one span for the window from the first to the last changed cell; each blank in a span takes
// the attributes in use where it goes out, and short gaps of unchanged cells go out again.
//
// What a frame draws is first noted, row by row, as the runs of text put there (where, how long,
// in what attributes, and the characters); a row's cells depend on its runs alone, in their
// order. Ending the frame, a row whose runs are the ones of the picture on show is neither drawn
// nor compared again: only the rows whose runs changed are filled in and compared cell by cell,
// so a frame in which nothing changed costs about the comparison of its runs.
class ScreenBuffer {
 public:
  // Which bits of a cell say what.
  struct Layout {
    unsigned int character;     // the character code
    unsigned int attributes;    // everything else
    unsigned int color;         // the colour pair; pair 0 is the terminal's own, on any background
    unsigned int showsOnBlank;  // attributes that show on a blank besides its background
  };
  // Cells of one row for the window, starting at a column.
  struct Span {
    int row;
    int column;
    int length;
    const unsigned int* cells;  // valid until the next endFrame or reset
  };

  // A screen of no cells.
  ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  // Makes a screen `width` columns by `height` rows, all visible, whose frame, picture on show
  // and window hold only the cleared cell. With `everyBlankCleared` a blank is the cleared cell
  // whatever its attributes (without colours a reversed or underlined blank would show).
  void reset(int width, int height, Layout cellLayout, unsigned int clearedCell,
             bool everyBlankCleared);
  // Only the top-left `width` columns of the top `height` rows, at most the screen, are sent
  // from now on (the terminal is smaller than the screen).
  void setVisible(int width, int height);

  // Writes `length` characters of `text` to row `y` of the frame from column `x` on, in the
  // attributes; only the cells on the visible part of the screen are written. A byte outside
  // printable ASCII is written as '?'. The text need not outlive the call.
  void put(int x, int y, const char* text, int length, unsigned int attributes);
  // Writes one character as put would, with less work: most of what a frame draws is lone
  // characters.
  void putCharacter(int x, int y, char ch, unsigned int attributes);
  // Ends the frame. Returns false when it is the picture on show and `whole` is not set: nothing
  // needs sending. Otherwise the frame is the picture on show from now on, and spans() holds
  // what the window needs: every visible cell when `whole`. Either way the next frame starts
  // with every cell cleared.
  bool endFrame(bool whole);
  // Puts first the spans on rows `top` to `bottom` (none when `top` is past `bottom`), then the
  // others from row `from` on, round the screen: the order in which a frame that goes out in
  // part sends them. Only right after an endFrame that returned true.
  void putFirst(int top, int bottom, int from);
  // Only the first `kept` spans of the frame last ended went out (none: the terminal could not
  // take the frame yet; some: a slow line took part of it): on the other spans' rows the picture
  // on show and the window are again what they were before it, so that the next frame that ends
  // is compared with what the terminal shows and its spans carry every change since. Only right
  // after an endFrame that returned true; once.
  void takeBack(size_t kept = 0);
  // The spans of the last endFrame that returned true, top row first unless put otherwise.
  const std::vector<Span>& spans() const { return changed; }

  // The screen's size, and the part of it that is sent; 0 before reset.
  int getColumns() const { return columnCount; }
  int getRows() const { return rowCount; }
  int getVisibleColumns() const { return visibleColumnCount; }
  int getVisibleRows() const { return visibleRowCount; }

 private:
  // A blank that shows the board's black and nothing else.
  bool isPlainBlank(unsigned int cell) const;
  // The cell a blank drawn in the attributes is kept as.
  unsigned int blankIn(unsigned int attributes) const;
  // The attributes of the first cell, other than the cleared one, that goes out in this frame
  // (every cell goes out when `whole`), or the cleared cell's when none does; only the rows
  // marked as redrawn can hold one.
  unsigned int firstCharacterAttributes(bool whole) const;

  // A run of text put on a row, already cut to the visible columns: `length` characters of the
  // row's text from `text` on, written from column `x`. The same runs put in the same order
  // make the same bytes, and the same text.
  struct Run {
    int x;
    int length;
    unsigned int attributes;
    unsigned int text;
  };
  // One row's runs and the characters they write.
  struct Row {
    std::vector<Run> runs;
    std::string text;
  };
  // Whether row `y` has the same runs, in the same order, in this frame and the one on show.
  bool sameRuns(int y) const;
  // Fills row `y` of the frame with the cleared cell and then its runs.
  void drawRow(int y);

  Layout layout;
  unsigned int cleared;
  bool blanksCleared;
  int columnCount;
  int rowCount;
  int visibleColumnCount;
  int visibleRowCount;
  // The frame being drawn and the picture on show, every plain blank as the cleared cell; and
  // what the window holds, the picture on show with each blank in the attributes it went out in.
  // Rows outside the changed ones hold in `drawn` what they hold in `shown`.
  std::vector<unsigned int> drawn;
  std::vector<unsigned int> shown;
  std::vector<unsigned int> sent;
  std::vector<Span> changed;
  // Each row's runs, and the characters they write, in the frame being drawn and in the picture
  // on show.
  std::vector<Row> drawnRows;
  std::vector<Row> shownRows;
  // Rows to fill in and compare at the end of this frame; every row after a reset or a change
  // of the visible part, and rows taken back, whose runs on show are not what they show.
  std::vector<char> redraw;
  std::vector<char> takenBack;
  bool redrawAll;
  // For takeBack: the redrawn rows of the picture on show before the last endFrame, and the
  // window's cells that its spans overwrote, span after span, each span's from `savedAt`.
  std::vector<unsigned int> shownBefore;
  std::vector<unsigned int> overwritten;
  std::vector<size_t> savedAt;
  std::vector<unsigned int> windowRow;
  bool canTakeBack;
  // For putFirst: the spans, and where their cells were saved, in their new order.
  std::vector<Span> ordered;
  std::vector<size_t> orderedSavedAt;
};

#endif  // ENGINE_SCREENBUFFER_H
