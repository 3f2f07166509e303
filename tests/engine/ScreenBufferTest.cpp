#include "engine/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// A cell layout of the buffer's own for the tests, curses-like: the character in the low byte,
// the colour pair in the next, then the other attributes.
const unsigned int CHARACTER = 0xffU;
const unsigned int REVERSE = 1U << 18;
const unsigned int UNDERLINE = 1U << 17;
const unsigned int BOLD = 1U << 21;
const ScreenBuffer::Layout LAYOUT = {CHARACTER, ~CHARACTER, 0xff00U, REVERSE | UNDERLINE};

unsigned int pair(unsigned int number) {
  return BOLD | number << 8;
}

const unsigned int TERMINALS = BOLD;  // pair 0: the terminal's own colours
const unsigned int RED = pair(1);
const unsigned int GREEN = pair(2);
const unsigned int YELLOW = pair(3);
const unsigned int WHITE = pair(7);
const unsigned int CLEARED = ' ' | WHITE;

unsigned int cell(char ch, unsigned int attributes) {
  return static_cast<unsigned char>(ch) | attributes;
}

void put(ScreenBuffer& buffer, int x, int y, const std::string& text, unsigned int attributes) {
  buffer.put(x, y, text.data(), static_cast<int>(text.size()), attributes);
}

struct Sent {
  int row;
  int column;
  std::vector<unsigned int> cells;
  bool operator==(const Sent& other) const {
    return row == other.row && column == other.column && cells == other.cells;
  }
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  out << "row " << sent.row << " from " << sent.column << ":";
  for (unsigned int c : sent.cells) {
    out << " '" << static_cast<char>(c & CHARACTER) << "'/" << std::hex << (c & ~CHARACTER)
        << std::dec;
  }
  return out;
}

// Ends the frame and returns what goes to the window; empty when nothing needs sending.
std::vector<Sent> endFrame(ScreenBuffer& buffer, bool whole = false) {
  std::vector<Sent> sent;
  if (!buffer.endFrame(whole)) {
    return sent;
  }
  for (const ScreenBuffer::Span& span : buffer.spans()) {
    sent.push_back(Sent{span.row, span.column,
                        std::vector<unsigned int>(span.cells, span.cells + span.length)});
  }
  return sent;
}

std::vector<unsigned int> blanks(int count, unsigned int attributes) {
  return std::vector<unsigned int>(static_cast<size_t>(count), ' ' | attributes);
}

}  // namespace

// Most frames of play draw exactly the picture on show, blanks in other colours included (a
// blank on black shows no colour): they must cost no update at all.
TEST(ScreenBuffer, AFrameThatLooksLikeThePictureOnShowNeedsNoUpdate) {
  ScreenBuffer buffer;
  buffer.reset(20, 3, LAYOUT, CLEARED, false);
  put(buffer, 2, 1, "ab  c", RED);
  put(buffer, 10, 2, "   ", GREEN);
  EXPECT_EQ(endFrame(buffer),
            (std::vector<Sent>{
                {1, 2, {cell('a', RED), cell('b', RED), ' ' | RED, ' ' | RED, cell('c', RED)}}}));
  put(buffer, 2, 1, "ab", RED);
  put(buffer, 4, 1, "  ", YELLOW);
  put(buffer, 6, 1, "c", RED);
  put(buffer, 10, 2, "   ", WHITE);
  EXPECT_TRUE(endFrame(buffer).empty());
  EXPECT_TRUE(buffer.spans().empty());

  // A reversed blank shows, and so does a blank in the terminal's own colours: neither is the
  // cleared cell.
  for (unsigned int looks : {RED | REVERSE, TERMINALS}) {
    SCOPED_TRACE(looks);
    put(buffer, 2, 1, "ab  c", RED);
    put(buffer, 10, 2, " ", looks);
    EXPECT_EQ(endFrame(buffer), (std::vector<Sent>{{2, 10, {' ' | looks}}}));
    put(buffer, 2, 1, "ab  c", RED);
    EXPECT_EQ(endFrame(buffer), (std::vector<Sent>{{2, 10, {CLEARED}}}));
  }

  // Every frame starts cleared: what is not drawn again is rubbed out.
  EXPECT_EQ(endFrame(buffer), (std::vector<Sent>{{1, 2, blanks(5, WHITE)}}));
  EXPECT_TRUE(endFrame(buffer).empty());
}

// Each row that changed goes out once, from its first to its last changed cell; blanks take the
// attributes in use, so that a letter and the blanks beside it need no attribute change, and a
// gap of a few unchanged cells goes out again (a cursor move past it would cost as much).
TEST(ScreenBuffer, ChangedRowsGoOutInOneSpanWithBlanksInTheAttributesInUse) {
  struct Put {
    int x;
    int y;
    std::string text;
    unsigned int attributes;
  };
  const struct Case {
    const char* name;
    std::vector<Put> before;
    std::vector<Put> after;
    std::vector<Sent> sent;
  } cases[] = {
      {"a letter moving right leaves a blank in its colour",
       {{5, 0, "x", RED}},
       {{6, 0, "x", RED}},
       {{0, 5, {' ' | RED, cell('x', RED)}}}},
      {"a short gap goes out again, its blanks in the colour before it",
       {},
       {{0, 1, "a", RED}, {4, 1, "b", GREEN}, {7, 1, "c", GREEN}},
       {{1,
         0,
         {cell('a', RED), ' ' | RED, ' ' | RED, ' ' | RED, cell('b', GREEN), ' ' | GREEN,
          ' ' | GREEN, cell('c', GREEN)}}}},
      // The threshold itself, on both sides: a gap of exactly four unchanged cells goes out
      // again, one of five does not (a slip of one there passed every other case).
      {"a gap of exactly four goes out again",
       {},
       {{0, 1, "a", RED}, {5, 1, "b", GREEN}},
       {{1, 0, {cell('a', RED), ' ' | RED, ' ' | RED, ' ' | RED, ' ' | RED, cell('b', GREEN)}}}},
      {"a gap of five, one more than that, is skipped",
       {},
       {{1, 2, "a", GREEN}, {7, 2, "b", RED}},
       {{2, 1, {cell('a', GREEN), CLEARED, CLEARED, CLEARED, CLEARED, CLEARED, cell('b', RED)}}}},
      {"a long gap is skipped: the window keeps what it holds",
       {},
       {{0, 1, "a", RED}, {6, 1, "b", GREEN}},
       {{1, 0, {cell('a', RED), CLEARED, CLEARED, CLEARED, CLEARED, CLEARED, cell('b', GREEN)}}}},
      {"unchanged rows are left out, and the colour in use runs on from row to row",
       {{0, 0, "same", RED}, {7, 2, "q", GREEN}},
       {{0, 0, "same", RED}, {9, 1, "p", YELLOW}},
       {{1, 9, {cell('p', YELLOW)}}, {2, 7, {' ' | YELLOW}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer buffer;
    buffer.reset(12, 3, LAYOUT, CLEARED, false);
    for (const Put& p : c.before) {
      put(buffer, p.x, p.y, p.text, p.attributes);
    }
    endFrame(buffer);
    for (const Put& p : c.after) {
      put(buffer, p.x, p.y, p.text, p.attributes);
    }
    EXPECT_EQ(endFrame(buffer), c.sent);
  }
}

// Rubbed-out letters turned the colour of the terminal's own background (not always black)
// when the update's first character was in the terminal's colours: blanks before the first
// character take its attributes only where a blank in them still shows black.
TEST(ScreenBuffer, BlanksBeforeTheFirstCharacterTakeItsAttributesOnlyWhereTheyStayBlack) {
  for (const unsigned int first : {GREEN, TERMINALS}) {
    SCOPED_TRACE(first);
    ScreenBuffer buffer;
    buffer.reset(12, 3, LAYOUT, CLEARED, false);
    put(buffer, 1, 0, "hello", RED);
    endFrame(buffer);
    put(buffer, 8, 2, "y", first);
    const unsigned int rubbedOut = first == TERMINALS ? CLEARED : ' ' | first;
    EXPECT_EQ(endFrame(buffer), (std::vector<Sent>{{0, 1, blanks(5, rubbedOut & ~CHARACTER)},
                                                   {2, 8, {cell('y', first)}}}));
  }
}

// After a resize or a resume the whole picture goes out, even when it is the one on show; only
// the visible part of the screen is drawn on and sent.
TEST(ScreenBuffer, AWholeFrameSendsEveryVisibleCell) {
  ScreenBuffer buffer;
  buffer.reset(10, 3, LAYOUT, CLEARED, false);
  EXPECT_EQ(buffer.getColumns(), 10);
  EXPECT_EQ(buffer.getRows(), 3);
  put(buffer, 0, 0, "ab", RED);
  endFrame(buffer);
  put(buffer, 0, 0, "ab", RED);
  for (const int x : {-1, 10}) {
    buffer.putCharacter(x, 1, 'z', GREEN);
  }
  for (const int y : {-1, 3}) {
    buffer.putCharacter(0, y, 'z', GREEN);
  }
  EXPECT_EQ(endFrame(buffer, true),
            (std::vector<Sent>{{0,
                                0,
                                {cell('a', RED), cell('b', RED), ' ' | RED, ' ' | RED, ' ' | RED,
                                 ' ' | RED, ' ' | RED, ' ' | RED, ' ' | RED, ' ' | RED}},
                               {1, 0, blanks(10, RED)},
                               {2, 0, blanks(10, RED)}}));

  buffer.setVisible(6, 2);
  EXPECT_EQ(buffer.getVisibleColumns(), 6);
  EXPECT_EQ(buffer.getVisibleRows(), 2);
  put(buffer, -2, 0, "xyab", RED);   // only "ab" is on the screen
  put(buffer, 4, 1, "cdef", GREEN);  // "ef" lies beyond the visible columns
  put(buffer, 0, 2, "gh", GREEN);    // the row is not visible
  put(buffer, 0, -1, "ij", GREEN);
  buffer.putCharacter(2, 0, 'k', YELLOW);
  for (const int x : {-1, 6}) {
    buffer.putCharacter(x, 1, 'z', YELLOW);
  }
  for (const int y : {-1, 2}) {
    buffer.putCharacter(0, y, 'z', YELLOW);
  }
  EXPECT_EQ(endFrame(buffer, true),
            (std::vector<Sent>{{0,
                                0,
                                {cell('a', RED), cell('b', RED), cell('k', YELLOW), ' ' | YELLOW,
                                 ' ' | YELLOW, ' ' | YELLOW}},
                               {1,
                                0,
                                {' ' | YELLOW, ' ' | YELLOW, ' ' | YELLOW, ' ' | YELLOW,
                                 cell('c', GREEN), cell('d', GREEN)}}}));
  buffer.setVisible(40, 40);
  EXPECT_EQ(buffer.getVisibleColumns(), 10);
  EXPECT_EQ(buffer.getVisibleRows(), 3);
}

// Control bytes would move the cursor and bytes outside ASCII spill into neighbours; without
// colours a reversed or underlined blank would show, so every blank is the cleared cell. Lone
// characters take a path of their own and must come out the same.
TEST(ScreenBuffer, OddBytesAreQuestionMarksAndWithoutColoursEveryBlankIsCleared) {
  const std::string text = "x\ty\x01z\xc3";
  for (const bool everyBlankCleared : {false, true}) {
    for (const bool oneByOne : {false, true}) {
      SCOPED_TRACE(std::string(everyBlankCleared ? "without colours" : "in colour") +
                   (oneByOne ? ", one character at a time" : ", as a string"));
      ScreenBuffer buffer;
      buffer.reset(8, 1, LAYOUT, CLEARED, everyBlankCleared);
      if (oneByOne) {
        for (size_t at = 0; at < text.size(); at++) {
          buffer.putCharacter(static_cast<int>(at), 0, text[at], WHITE);
        }
        buffer.putCharacter(6, 0, ' ', UNDERLINE);
      } else {
        put(buffer, 0, 0, text, WHITE);
        put(buffer, 6, 0, " ", UNDERLINE);
      }
      std::vector<unsigned int> cells = {cell('x', WHITE), cell('?', WHITE), cell('y', WHITE),
                                         cell('?', WHITE), cell('z', WHITE), cell('?', WHITE)};
      if (!everyBlankCleared) {
        cells.push_back(' ' | UNDERLINE);
      }
      EXPECT_EQ(endFrame(buffer), (std::vector<Sent>{{0, 0, cells}}));
    }
  }
}

// A row is drawn and compared again only when its runs of text differ from the picture on
// show, so whatever moves, overlaps, vanishes, shrinks to the visible part or stays put, the
// window must end every frame holding what drawing all of that frame's runs into a cleared
// screen shows, and a frame must ask for an update exactly when that differs from the frame
// before. Many frames of a small screen with things that move, stand still, overlap in both
// orders and leave the screen, some of them taken back whole or in part, checked against that
// plain drawing.
TEST(ScreenBuffer, TheWindowAlwaysShowsWhatTheFrameDrew) {
  const int width = 16;
  const int height = 5;
  // What a player sees of a cell: a plain blank is the cleared cell whatever its colour.
  auto seen = [](unsigned int c) {
    const bool plainBlank =
        (c & CHARACTER) == ' ' && (c & (REVERSE | UNDERLINE)) == 0 && (c & 0xff00U) != 0;
    return plainBlank ? CLEARED : c;
  };
  struct Thing {
    int x;
    int y;
    std::string text;
    unsigned int attributes;
  };
  std::mt19937 random(7);
  const unsigned int looks[] = {RED, GREEN, YELLOW, WHITE, RED | REVERSE, TERMINALS};
  std::vector<Thing> things;
  things.reserve(6);
  for (int i = 0; i < 6; i++) {
    things.push_back({static_cast<int>(random() % 20) - 2, static_cast<int>(random() % 7) - 1,
                      std::string(1 + random() % 4, static_cast<char>('a' + i)),
                      looks[random() % 6]});
  }
  things[1].text = "b b";  // blanks inside a run
  things[2].text = "  ";   // a run of blanks only

  ScreenBuffer buffer;
  buffer.reset(width, height, LAYOUT, CLEARED, false);
  std::vector<unsigned int> window(static_cast<size_t>(width) * height, CLEARED);
  std::vector<unsigned int> before = window;
  int updates = 0;
  int parts = 0;
  for (int frame = 0; frame < 1200; frame++) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Most frames nothing changes; otherwise one thing moves, changes colour, or two swap
    // their order of drawing.
    const unsigned int change = static_cast<unsigned int>(random() % 10);
    Thing& one = things[random() % things.size()];
    if (change == 0) {
      one.x += static_cast<int>(random() % 3) - 1;
      one.y += static_cast<int>(random() % 3) - 1;
    } else if (change == 1) {
      one.attributes = looks[random() % 6];
    } else if (change == 2) {
      std::swap(one, things[random() % things.size()]);
    } else if (change == 3) {
      one.x = static_cast<int>(random() % 20) - 2;
    }
    const bool hidden = frame % 97 == 13;  // now and then a thing is left out for a frame
    std::vector<unsigned int> expected(static_cast<size_t>(width) * height, CLEARED);
    for (size_t i = 0; i < things.size(); i++) {
      const Thing& thing = things[i];
      if (hidden && i == 0) {
        continue;
      }
      if (thing.text.size() == 1 && i % 2 == 0) {
        buffer.putCharacter(thing.x, thing.y, thing.text[0], thing.attributes);
      } else {
        put(buffer, thing.x, thing.y, thing.text, thing.attributes);
      }
      for (size_t at = 0; at < thing.text.size(); at++) {
        const int x = thing.x + static_cast<int>(at);
        if (x >= 0 && x < width && thing.y >= 0 && thing.y < height) {
          expected[static_cast<size_t>(thing.y) * width + x] =
              seen(cell(thing.text[at], thing.attributes));
        }
      }
    }
    const bool updated = buffer.endFrame(false);
    EXPECT_EQ(updated, expected != before);
    // Now and then the terminal cannot take a frame: it is taken back, the window keeps the
    // picture before it, and the next frame must bring every change since. Now and then it
    // takes a frame in part, its spans put in another order first: the rows of the spans that
    // went out show the frame, the others what they showed, until a later frame brings them.
    size_t kept = updated ? buffer.spans().size() : 0;
    if (updated && frame % 23 == 5) {
      kept = 0;
    } else if (updated && kept > 1 && random() % 2 == 0) {
      const int top = static_cast<int>(random() % height);
      buffer.putFirst(top, top + static_cast<int>(random() % 2),
                      static_cast<int>(random() % height));
      kept = 1 + random() % (kept - 1);
      parts++;
    }
    std::vector<char> rowSent(height, 0);
    for (size_t at = 0; at < kept; at++) {
      const ScreenBuffer::Span& span = buffer.spans()[at];
      std::copy(span.cells, span.cells + span.length,
                window.begin() + static_cast<std::ptrdiff_t>(span.row) * width + span.column);
      rowSent[static_cast<size_t>(span.row)] = 1;
    }
    if (updated && kept < buffer.spans().size()) {
      buffer.takeBack(kept);
    }
    if (kept > 0) {
      updates++;
    }
    std::vector<unsigned int> shows(window.size());
    std::transform(window.begin(), window.end(), shows.begin(), seen);
    for (int y = 0; y < height; y++) {
      const auto row = static_cast<std::ptrdiff_t>(y) * width;
      const std::vector<unsigned int>& wanted =
          rowSent[static_cast<size_t>(y)] != 0 ? expected : before;
      const bool same =
          std::equal(shows.begin() + row, shows.begin() + row + width, wanted.begin() + row);
      // A row with no span that went out shows what it did, which may be the frame already.
      const bool alreadyThere =
          std::equal(shows.begin() + row, shows.begin() + row + width, expected.begin() + row);
      ASSERT_TRUE(same || alreadyThere) << "row " << y;
    }
    before = shows;
  }
  EXPECT_GT(updates, 120);
  EXPECT_LT(updates, 900);
  EXPECT_GT(parts, 10);
}

namespace {

// Both buffers show the same picture: a and b at the ends of row 0, the hero on row 1, z on
// row 2.
void showTheSame(ScreenBuffer& paced, ScreenBuffer& plain) {
  for (ScreenBuffer* buffer : {&paced, &plain}) {
    buffer->reset(30, 3, LAYOUT, CLEARED, false);
    put(*buffer, 0, 0, "a", RED);
    put(*buffer, 20, 0, "b", GREEN);
    put(*buffer, 5, 1, "hero", YELLOW);
    put(*buffer, 0, 2, "z", WHITE);
    ASSERT_FALSE(endFrame(*buffer).empty());
  }
}

// The frame that does not go out, or only in part: a letter in the middle of row 0, the hero a
// step right, y for z on row 2.
void drawTheHeldFrame(ScreenBuffer& paced) {
  put(paced, 0, 0, "a", RED);
  put(paced, 10, 0, "x", WHITE);
  put(paced, 20, 0, "b", GREEN);
  put(paced, 6, 1, "hero", YELLOW);
  put(paced, 0, 2, "y", WHITE);
  ASSERT_TRUE(paced.endFrame(false));
}

// The frame after it: row 0's ends change, its middle is as before; the hero at `heroX`; row 2
// as before the held frame.
void drawTheNextFrame(ScreenBuffer& buffer, int heroX) {
  put(buffer, 0, 0, "c", RED);
  put(buffer, 20, 0, "d", GREEN);
  put(buffer, heroX, 1, "hero", YELLOW);
  put(buffer, 0, 2, "z", WHITE);
}

}  // namespace

// A frame the terminal did not take (a slow line still busy) is taken back: the next frame is
// compared with the picture the terminal shows, and its spans are those it would have had had
// the held frame never been drawn, also where the held frame changed a cell in the gap of a
// span the next one sends (a stale cell there would reach the terminal).
TEST(ScreenBuffer, AFrameTakenBackLeavesTheNextOneAsIfItHadNeverBeenDrawn) {
  ScreenBuffer paced;
  ScreenBuffer plain;
  showTheSame(paced, plain);
  drawTheHeldFrame(paced);
  paced.takeBack();
  // The hero back where it was.
  drawTheNextFrame(paced, 5);
  drawTheNextFrame(plain, 5);
  const std::vector<Sent> expected = endFrame(plain);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(endFrame(paced), expected);
  // And after it both show the same picture: a frame like it needs nothing in either.
  for (ScreenBuffer* buffer : {&paced, &plain}) {
    drawTheNextFrame(*buffer, 5);
    EXPECT_TRUE(endFrame(*buffer).empty());
  }
}

// A slow line takes a frame in part, its spans put in the order that matters: the rows whose
// spans did not go out are taken back, and the next frame treats them as if the frame had never
// been drawn there (a cell changed in a long gap of a later span included), while the rows that
// went out stay sent.
TEST(ScreenBuffer, APartTakenBackLeavesTheRowsThatWaitAsIfNeverDrawn) {
  ScreenBuffer paced;
  ScreenBuffer plain;
  showTheSame(paced, plain);
  // The hero's row first, and only its span goes out.
  drawTheHeldFrame(paced);
  paced.putFirst(1, 1, 0);
  ASSERT_EQ(paced.spans().size(), 3u);
  EXPECT_EQ(paced.spans()[0].row, 1);
  EXPECT_EQ(paced.spans()[1].row, 0);
  EXPECT_EQ(paced.spans()[2].row, 2);
  paced.takeBack(1);
  ASSERT_EQ(paced.spans().size(), 1u);
  // What the terminal shows now, had only the hero moved.
  put(plain, 0, 0, "a", RED);
  put(plain, 20, 0, "b", GREEN);
  put(plain, 6, 1, "hero", YELLOW);
  put(plain, 0, 2, "z", WHITE);
  ASSERT_EQ(endFrame(plain).size(), 1u);
  // The hero stays where it went.
  drawTheNextFrame(paced, 6);
  drawTheNextFrame(plain, 6);
  const std::vector<Sent> expected = endFrame(plain);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_EQ(endFrame(paced), expected);
}
