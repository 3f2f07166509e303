#ifndef ENGINE_CONSOLE_H
#define ENGINE_CONSOLE_H

#include <cstddef>
#include <vector>

#include "engine/ScreenBuffer.h"

// One thing read from the terminal.
struct ConsoleInput {
  enum Kind {
    NOTHING,  // nothing more to read for now
    KEY,      // a key code in `key`
    CLICK,    // a button-1 click at the screen cell x, y
    OTHER,    // something read that is no input of the game's (another mouse report, a word
              // about a new size): read, and dropped
    GONE,     // the terminal has gone away
  };
  Kind kind = NOTHING;
  int key = 0;
  int x = 0;
  int y = 0;
};

// The terminal the game plays on, and the one way to it: taking it and giving it back, its
// modes, the way its cells look, its size and its changes, the sending of a frame and the
// reading of keys. The graphics and input managers and the game loop speak to the terminal
// through this alone. CursesConsole is the real terminal; MemoryConsole a stand-in in memory
// for runs that show nothing to anyone.
class Console {
 public:
  // How a cell looks on this terminal: the bits of a cell, each colour number's attributes
  // (every character the game draws is bold), the cleared cell, the look of the notice of a
  // terminal too small, and whether the terminal lacks colours.
  struct Look {
    ScreenBuffer::Layout layout;
    unsigned int colors[8];
    unsigned int blank;
    unsigned int notice;
    bool monochrome;
  };

  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;

  // The terminal in use: the real one, unless a stand-in was put in its place. Defined beside
  // the real terminal.
  static Console& get();
  // Puts a stand-in in the real terminal's place, or with null the real terminal back. Only
  // while no manager has the terminal open.
  static void use(Console* standIn);

  // Takes the terminal over for the game: its modes now are kept, to be put back on every way
  // out; the game's screen, modes (keys at once, no echo, cursor keys decoded, non-blocking
  // reads, hidden cursor) and look are set. Returns 0, or -1 when the terminal cannot be used
  // (then it is left as it was).
  virtual int open() = 0;
  // Gives the terminal back in the modes it was found in. Nothing when it is not open.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // The look of cells; valid once open.
  virtual const Look& getLook() const = 0;
  // The attributes any colour number is drawn with, the eight of the look's or another.
  virtual unsigned int attributesOf(int color) const = 0;

  // The terminal's columns and rows now.
  virtual int getColumns() const = 0;
  virtual int getRows() const = 0;
  // Columns and rows of the picture the terminal shows: the picture's own size, less what does
  // not fit on a smaller terminal.
  virtual int getVisibleColumns() const = 0;
  virtual int getVisibleRows() const = 0;
  // Takes the terminal's size again after a change, for a picture of `columns` by `rows`; the
  // next frame sent should be whole.
  virtual void fit(int columns, int rows) = 0;
  // Counts the times the terminal may have changed under the game: each resize and each
  // continue after a stop counts one. The game loop acts when the count moves.
  virtual unsigned long changes() const = 0;

  // Sends a frame: the spans of cells that changed, or with `whole` every cell of the picture
  // on a terminal that is to forget what it shows. Returns how many of the spans went out,
  // counted from the first: all of them; none when the line to the terminal cannot carry the
  // frame yet; or, on a line too slow for whole frames (isSlow), the first `leading` spans
  // whatever they cost, and after them as many as the line carries in a moment, at least one
  // in all (a whole frame goes out whole or not at all). The caller takes back the rest
  // (ScreenBuffer::takeBack), and asks for a whole frame again if this one was and did not go,
  // so that the next frame sent carries every change since.
  virtual size_t send(const std::vector<ScreenBuffer::Span>& spans, bool whole, size_t leading) = 0;
  // Whether the line to the terminal is too slow to carry whole frames: the next frame may go
  // out in part, so its spans should come in the order they matter to the player.
  virtual bool isSlow() const = 0;

  // Whether anything may wait to be read: 1 when it may, 0 when nothing does, -1 when the
  // terminal has gone away. An idle frame costs one look.
  virtual int waiting() = 0;
  // The next thing the terminal has for the game.
  virtual ConsoleInput read() = 0;
  // Turns the terminal's mouse reports on or off; every way out turns them off again.
  virtual void reportClicks(bool on) = 0;
};

#endif  // ENGINE_CONSOLE_H
