#ifndef ENGINE_GRAPHICSMANAGER_H
#define ENGINE_GRAPHICSMANAGER_H

#include <string>

#include "engine/Frame.h"
#include "engine/LinePacer.h"
#include "engine/Manager.h"
#include "engine/Position.h"
#include "engine/ScreenBuffer.h"

typedef struct _win_st WINDOW;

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

// Owns the terminal screen. Everything is drawn, in bold, into a back buffer of the screen's
// cells (a ScreenBuffer); swapBuffers hands curses' one full-screen window only the spans that
// differ from the picture on show, and skips the terminal update altogether when nothing does,
// so that curses sends the terminal only the cells that changed. A frame the line to the
// terminal cannot carry yet is not sent at all (see LinePacer): the game goes on, and the next
// frame that goes out shows the newest picture. All drawing takes world positions. On a terminal
// without colours each colour is drawn with its own mix of bold, reverse video and underline
// instead.
class GraphicsManager : public Manager {
 public:
  static GraphicsManager& getInstance();

  // Whether the game can take over this process's terminal: standard input and output are a
  // terminal whose type is known and can place the cursor. Returns 0 and the terminal's size
  // (the window's own, or where the window cannot tell, its description's, which COLUMNS and
  // LINES override), or -1 with a one-line reason for the player. Touches neither the screen
  // nor the modes.
  static int checkTerminal(std::string* problem, int* columns, int* rows);

  // Enters curses mode at the window's own size (COLUMNS and LINES count only where the
  // window cannot tell it), makes the drawing window and the eight colour pairs; returns 0, or
  // -1 when the terminal cannot be used. From here on the terminal guard has the modes and
  // sequences to hand the terminal back and take it again; Ctrl-S and Ctrl-Q are ordinary
  // keys (no software flow control) until shutDown.
  int startUp() override;
  // Leaves curses mode and tells the terminal guard that the terminal is the shell's again.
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
  // Shows everything drawn since the previous swap, then clears the back buffer for the next
  // frame. A frame that drew exactly the picture on show costs no terminal update at all, and
  // one that the line cannot carry yet is held back: the next one sent shows every change since.
  // After a resize or a resume the whole picture is sent again. While the terminal is smaller
  // than the screen the game started with, the bottom row shows a notice of the size needed.
  void swapBuffers();
  // The terminal may have changed size (a resize, or a resume from a stop): curses takes the
  // window's size again, the drawing window keeps the size the game started with as far as
  // the terminal allows, and the next swap sends the whole picture.
  void resized();

  // The key code curses reads for the terminal's answer to a status request; never a key the
  // player pressed. -1 before start-up or where the game sends no requests.
  int getAnswerKey() const;
  // The terminal answered a status request: the line has carried everything sent before it.
  void answered();

  // Columns and rows of the screen the game started with; 0 before start-up. A later resize
  // of the terminal does not change them: the world keeps its size.
  int getHorizontal() const;
  int getVertical() const;
  // The window curses shows, which holds the picture on show; null before start-up.
  WINDOW* getBuffer() const;

 private:
  GraphicsManager() = default;

  // The curses attributes a colour number is drawn with.
  unsigned int attributesOf(int color) const;
  // Sends the terminal a status request behind everything curses has sent.
  void requestStatus();
  // Tells the terminal guard how many answers the terminal owes.
  void oweAnswers();
  // The cleared cell, the notice's look and an empty back buffer and window, for a screen of
  // the window's size.
  void clearScreen();

  WINDOW* buffer = nullptr;
  // The frame being drawn, the picture on show and what the window holds; only the visible
  // part, smaller than the screen after the terminal shrank, is drawn on.
  ScreenBuffer backBuffer;
  // The attributes each colour number is drawn with.
  unsigned int colorAttributes[8] = {};
  // No colours: each colour number has a mix of bold, reverse video and underline of its own.
  bool monochrome = false;
  // The next swap sends the whole picture.
  bool repaintWanted = false;
  // Which frames go out, where the terminal answers status requests (answerKey is not -1).
  LinePacer pacer;
  int answerKey = -1;
  // What the bottom row says while the terminal is too small; empty otherwise.
  std::string notice;
  unsigned int noticeAttributes = 0;
};

#endif  // ENGINE_GRAPHICSMANAGER_H
