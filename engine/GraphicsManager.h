#ifndef ENGINE_GRAPHICSMANAGER_H
#define ENGINE_GRAPHICSMANAGER_H

#include <string>

#include "engine/Box.h"
#include "engine/Frame.h"
#include "engine/Manager.h"
#include "engine/Position.h"
#include "engine/ScreenBuffer.h"

class Console;

// Colour numbers, each drawn as that colour on black, but for colour 0, which shows in the
// terminal's own colours: curses sends no colour for its pair 0, whatever start-up asks of it.
const int COLOR_BLACK_ON_BLACK = 0;
const int COLOR_RED_ON_BLACK = 1;
const int COLOR_GREEN_ON_BLACK = 2;
const int COLOR_YELLOW_ON_BLACK = 3;
const int COLOR_BLUE_ON_BLACK = 4;
const int COLOR_MAGENTA_ON_BLACK = 5;
const int COLOR_CYAN_ON_BLACK = 6;
const int COLOR_WHITE_ON_BLACK = 7;
// The colour of sprites and displays unless they say otherwise.
const int COLOR_DEFAULT = COLOR_WHITE_ON_BLACK;

// Where a string stands relative to the position it is drawn at.
enum Justification {
  LEFT_JUSTIFIED = 0,    // starts at the position
  CENTER_JUSTIFIED = 1,  // centred on the position
  RIGHT_JUSTIFIED = 2,   // ends just left of the position
};

// Draws the picture. Everything is drawn, in bold, into a back buffer of the screen's cells (a
// ScreenBuffer); swapBuffers hands the terminal (Console) only the spans that differ from the
// picture on show, and nothing at all when nothing does, so that the terminal is sent only the
// cells that changed. All drawing takes world positions. On a terminal without colours each
// colour is drawn with its own mix of bold, reverse video and underline instead.
class GraphicsManager : public Manager {
 public:
  static GraphicsManager& getInstance();

  // Whether the game can take over this process's terminal, as CursesConsole::check tells:
  // returns 0 and the terminal's size, or -1 with a one-line reason for the player.
  static int checkTerminal(std::string* problem, int* columns, int* rows);

  // Takes the terminal (Console::open) and makes a screen of its size; returns 0, or -1 when
  // the terminal cannot be used.
  int startUp() override;
  // Gives the terminal back.
  void shutDown() override;

  // Draws one character in a colour number 0 to 7; a cell outside the screen is skipped.
  // Characters outside printable ASCII are drawn as '?'. Returns 0.
  int drawCh(Position pos, char ch, int color);
  // Draws the text on one row, justified against the position; only the part on the screen is
  // touched. Returns 0.
  int drawString(Position pos, const std::string& str, Justification just, int color);
  // Draws every cell of the frame, blanks included, with its top-left cell at the position or,
  // when centred, its centre there; only the cells on the screen are touched, however large
  // the frame. Returns 0, or -1 (nothing drawn) for an empty frame.
  int drawFrame(Position pos, const Frame& frame, bool centered, int color);
  // Marks, in world positions, where the player's eyes are in the frame being drawn (the
  // object the player steers, say). On a line too slow to carry whole frames its rows go out
  // first, with the rows it stood on in the picture on show; elsewhere it changes nothing.
  // Holds for this frame only; the last mark of a frame counts.
  void setFocus(Box area);

  // Shows everything drawn since the previous swap, then clears the back buffer for the next
  // frame. A frame that drew exactly the picture on show costs no terminal update at all, and
  // one the terminal does not take (a slow line still carrying the ones before) stays unsent:
  // the next frame sent carries every change since. A slow line may take a frame in part: the
  // rows of the focus first, then the others in turn from where the last part stopped, so that
  // every row is brought up to date within a few frames.
  // After a resize or a resume the whole picture is sent again. While the terminal is smaller
  // than the screen the game started with, the bottom row shows a notice of the size needed.
  void swapBuffers();
  // The terminal may have changed size (a resize, or a resume from a stop): the terminal takes
  // its size again, the picture keeps the size the game started with as far as the terminal
  // allows, and the next swap sends the whole picture.
  void resized();

  // Columns and rows of the screen the game started with; 0 before start-up. A later resize
  // of the terminal does not change them: the world keeps its size.
  int getHorizontal() const;
  int getVertical() const;

 private:
  GraphicsManager() = default;

  // The attributes a colour number is drawn with on the terminal.
  unsigned int attributesOf(int color) const;

  // The terminal drawn on, from start-up to shut-down; not owned.
  Console* console = nullptr;
  // The frame being drawn, the picture on show and what the window holds; only the visible
  // part, smaller than the screen after the terminal shrank, is drawn on.
  ScreenBuffer backBuffer;
  // The attributes each colour number is drawn with.
  unsigned int colorAttributes[8] = {};
  // Screen rows from `top` to `bottom`; none when top is past bottom.
  struct Rows {
    int top = 0;
    int bottom = -1;
  };
  // Hands the terminal the frame just ended, in part on a slow line, and takes back what it
  // did not take.
  void send(bool whole, Rows focus);

  // The next swap sends the whole picture.
  bool repaintWanted = false;
  // The rows of the focus in the frame being drawn, and in the picture on show.
  Rows focusDrawn;
  Rows focusShown;
  // The row from which the next frame sent in part goes on.
  int nextRow = 0;
  // What the bottom row says while the terminal is too small; empty otherwise.
  std::string notice;
  unsigned int noticeAttributes = 0;
};

#endif  // ENGINE_GRAPHICSMANAGER_H
