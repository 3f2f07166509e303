#include "engine/GraphicsManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Box.h"
#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "engine/Sprite.h"
#include "engine/ViewObject.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"

namespace {

GraphicsManager& graphics() {
  return GraphicsManager::getInstance();
}

void show(Terminal& terminal) {
  graphics().swapBuffers();
  terminal.sync();
}

// The bytes the terminal received for one swap.
long sent(Terminal& terminal) {
  terminal.sync();
  const long before = terminal.bytesWritten();
  show(terminal);
  return terminal.bytesWritten() - before;
}

Sprite* picture(int width, int height, const std::string& cells, int color = COLOR_DEFAULT) {
  Sprite* sprite = new Sprite(1);
  sprite->setWidth(width);
  sprite->setHeight(height);
  sprite->setColor(color);
  sprite->addFrame(Frame(width, height, cells));
  return sprite;
}

// Whether the process whose /proc/PID/stat this is has stopped, as a shell waiting for its job
// sees it. Reads with plain system calls only: it runs in a child forked from a process with a
// thread of its own, where the allocator's lock may be held.
bool stopped(const char* statPath) {
  char stat[512];
  const int fd = open(statPath, O_RDONLY);
  if (fd < 0) {
    return false;
  }
  const ssize_t got = read(fd, stat, sizeof stat);
  close(fd);
  for (ssize_t i = got - 1; i > 0; i--) {
    if (stat[i] == ')') {
      return i + 2 < got && stat[i + 2] == 'T';
    }
  }
  return false;
}

// Ctrl-Z, then fg: the stop signal, and a continue once the process has really stopped. A
// stand-in for the shell sends the continue, since a stopped process cannot.
void suspendAndResume() {
  const pid_t game = getpid();
  const std::string statPath = "/proc/" + std::to_string(game) + "/stat";
  const pid_t shell = fork();
  if (shell == 0) {
    for (int wait = 0; wait < 1000 && !stopped(statPath.c_str()); wait++) {
      usleep(10000);
    }
    kill(game, SIGCONT);
    _exit(0);
  }
  ASSERT_GT(shell, 0) << "fork";
  raise(SIGTSTP);
  // The stand-in has continued the game by now; or the system refused to stop a process group
  // that no shell watches, and it is still waiting. Either way it goes.
  kill(shell, SIGKILL);
  waitpid(shell, nullptr, 0);
}

}  // namespace

TEST(GraphicsManager, StringsAreJustifiedColouredAndBold) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(graphics().getHorizontal(), 80);
    EXPECT_EQ(graphics().getVertical(), 24);
    EXPECT_EQ(graphics().drawString(Position(10, 2), "abc", CENTER_JUSTIFIED, 1), 0);
    graphics().drawString(Position(10, 3), "abcd", CENTER_JUSTIFIED, 2);
    graphics().drawString(Position(10, 4), "abc", RIGHT_JUSTIFIED, 3);
    graphics().drawString(Position(10, 5), "abc", LEFT_JUSTIFIED, 6);
    EXPECT_EQ(graphics().drawString(Position(10, 6), "", CENTER_JUSTIFIED, 1), 0);
    graphics().drawString(Position(2, 7), "x\ty\x01z\xc3", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(2).substr(8, 5), " abc ");   // columns 9 to 11
    EXPECT_EQ(terminal.row(3).substr(7, 6), " abcd ");  // columns 8 to 11
    EXPECT_EQ(terminal.row(4).substr(6, 5), " abc ");   // columns 7 to 9
    EXPECT_EQ(terminal.row(5).substr(9, 5), " abc ");   // columns 10 to 12
    EXPECT_EQ(terminal.row(6), std::string(80, ' '));
    // Control and non-ASCII bytes never move the cursor or spill into neighbours.
    EXPECT_EQ(terminal.row(7).substr(0, 10), "  x?y?z?  ");

    const struct {
      int x;
      int y;
      int color;
    } cells[] = {{9, 2, 1}, {8, 3, 2}, {7, 4, 3}, {10, 5, 6}, {2, 7, 7}};
    for (const auto& c : cells) {
      const Terminal::Cell cell = terminal.cell(c.x, c.y);
      EXPECT_EQ(cell.color, c.color) << c.x << "," << c.y;
      EXPECT_TRUE(cell.bold) << c.x << "," << c.y;
    }
  });
}

TEST(GraphicsManager, CellsOffTheScreenAreSkipped) {
  runScenario([](Terminal& terminal) {
    startGame();
    graphics().drawCh(Position(79, 23), 'C', 5);  // the last cell still takes a character
    // A frame partly off the left edge keeps its remaining columns.
    graphics().drawFrame(Position(-2, 10), Frame(4, 1, "abcd"), false, 7);
    // Strings and frames across the edges keep the part on the screen, and a frame far larger
    // than the screen draws just its cells there.
    graphics().drawString(Position(-3, 11), "123456", LEFT_JUSTIFIED, 7);
    graphics().drawString(Position(80, 12), "123456", RIGHT_JUSTIFIED, 7);
    graphics().drawString(Position(-10, 13), "gone", LEFT_JUSTIFIED, 7);
    graphics().drawString(Position(90, 13), "gone", LEFT_JUSTIFIED, 7);
    graphics().drawFrame(Position(60, 16), Frame(1, 3000000, std::string(3000000, 't')), false, 7);
    graphics().drawFrame(Position(-1000000, 22), Frame(3000000, 1, std::string(3000000, 'w')),
                         false, 7);
    // A picture shorter than its size says stops where it ends.
    graphics().drawFrame(Position(30, 14), Frame(4, 2, "abcdef"), false, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(11).substr(0, 4), "456 ");
    EXPECT_EQ(terminal.row(12).substr(73, 7), " 123456");
    EXPECT_EQ(terminal.row(13), std::string(80, ' '));
    for (int y = 0; y < 24; y++) {
      EXPECT_EQ(terminal.cell(60, y).ch, y < 16 ? ' ' : (y == 22 ? 'w' : 't')) << y;
    }
    EXPECT_EQ(terminal.row(22), std::string(80, 'w'));
    EXPECT_EQ(terminal.row(14).substr(29, 6), " abcd ");
    EXPECT_EQ(terminal.row(15).substr(29, 6), " ef   ");
    EXPECT_EQ(terminal.cell(79, 23).ch, 'C');
    EXPECT_EQ(terminal.cell(79, 23).color, 5);
    EXPECT_EQ(terminal.row(10).substr(0, 3), "cd ");
  });
}

// A cell one column past the right edge or one row past the bottom (or before the left edge
// or the top) is off the screen: it shows nowhere, not at the start of the next row nor
// anywhere else, whether a character, a string or a frame draws it. The cells on the edges
// themselves still show.
TEST(GraphicsManager, ACellJustPastAnEdgeShowsNowhere) {
  runScenario([](Terminal& terminal) {
    startGame();
    for (int y = -1; y <= 24; y++) {
      EXPECT_EQ(graphics().drawCh(Position(80, y), '!', 7), 0);
      EXPECT_EQ(graphics().drawCh(Position(-1, y), '!', 7), 0);
    }
    for (int x = -1; x <= 80; x++) {
      EXPECT_EQ(graphics().drawCh(Position(x, 24), '!', 7), 0);
      EXPECT_EQ(graphics().drawCh(Position(x, -1), '!', 7), 0);
    }
    // Across the right edge and the bottom: the part on the screen shows, the rest nowhere.
    graphics().drawString(Position(78, 6), "ab!", LEFT_JUSTIFIED, 7);
    graphics().drawFrame(Position(78, 8), Frame(3, 2, "ab!cd!"), false, 7);
    graphics().drawFrame(Position(30, 22), Frame(2, 3, "abcd!!"), false, 7);
    graphics().drawString(Position(0, 23), "e", LEFT_JUSTIFIED, 7);
    show(terminal);
    std::vector<std::string> expected(24, std::string(80, ' '));
    expected[6].replace(78, 2, "ab");
    expected[8].replace(78, 2, "ab");
    expected[9].replace(78, 2, "cd");
    expected[22].replace(30, 2, "ab");
    expected[23].replace(30, 2, "cd");
    expected[23][0] = 'e';
    for (int y = 0; y < 24; y++) {
      EXPECT_EQ(terminal.row(y), expected[y]) << "row " << y;
    }
  });
}

TEST(GraphicsManager, FramesArePlacedFromTheCornerOrTheCentre) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(graphics().drawFrame(Position(5, 5), Frame(), false, 7), -1);
    EXPECT_EQ(graphics().drawFrame(Position(3, 2), Frame(3, 2, "ab cde"), false, 4), 0);
    graphics().drawFrame(Position(10, 5), Frame(3, 2, "123456"), true, 7);
    graphics().drawFrame(Position(20, 5), Frame(4, 3, "wxyzWXYZ0123"), true, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(2).substr(2, 5), " ab  ");  // the top-left cell lands at (3, 2)
    EXPECT_EQ(terminal.row(3).substr(2, 5), " cde ");
    EXPECT_EQ(terminal.cell(3, 2).color, 4);
    EXPECT_EQ(terminal.row(4).substr(8, 5), " 123 ");  // columns 9 to 11 of rows 4 and 5
    EXPECT_EQ(terminal.row(5).substr(8, 5), " 456 ");
    EXPECT_EQ(terminal.row(4).substr(17, 6), " wxyz ");  // columns 18 to 21
    EXPECT_EQ(terminal.row(6).substr(17, 6), " 0123 ");
  });
}

TEST(GraphicsManager, SwapShowsTheFrameAndClearsTheBuffer) {
  runScenario([](Terminal& terminal) {
    startGame();
    graphics().drawString(Position(0, 0), "first", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(0).substr(0, 6), "first ");
    graphics().drawString(Position(0, 1), "second", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(0), std::string(80, ' '));  // not drawn again: gone
    EXPECT_EQ(terminal.row(1).substr(0, 7), "second ");
  });
}

TEST(GraphicsManager, WorldDrawsByAltitudeAndCullsToTheView) {
  runScenario([](Terminal& terminal) {
    startGame();
    Object* back = new Object;
    back->setSprite(picture(3, 1, "bbb", 4));
    back->setPosition(Position(10, 4));
    back->setAltitude(4);
    Object* front = new Object;
    front->setSprite(picture(1, 1, "F", 1));
    front->setPosition(Position(10, 4));
    Object* middle = new Object;
    middle->setSprite(picture(3, 1, "mmm", 2));
    middle->setPosition(Position(11, 4));
    middle->setAltitude(2);
    // Blanks are drawn too: the middle object's left cell covers the back one's.
    // The view covers columns 0 to 78 and rows 0 to 22: these two are outside it.
    Object* edge = new Object;
    edge->setSprite(picture(1, 1, "E"), false);  // zero-size box at column 79
    edge->setPosition(Position(79, 10));
    Object* bottom = new Object;
    bottom->setSprite(picture(1, 1, "G"), false);
    bottom->setPosition(Position(5, 23));
    // A display is drawn wherever it stands.
    ViewObject* display = new ViewObject;
    display->setViewString("Far");
    display->setBorder(false);
    display->setPosition(Position(70, 23));
    WorldManager::getInstance().draw();
    show(terminal);
    EXPECT_EQ(terminal.row(4).substr(8, 6), " bFmm ") << terminal.dump();
    EXPECT_EQ(terminal.cell(10, 4).color, 1);
    EXPECT_EQ(terminal.cell(9, 4).color, 4);
    EXPECT_EQ(terminal.cell(11, 4).color, 2);
    EXPECT_EQ(terminal.cell(79, 10).ch, ' ');
    EXPECT_EQ(terminal.cell(5, 23).ch, ' ');
    EXPECT_EQ(terminal.row(23).substr(67, 7), " Far 0 ") << terminal.dump();
  });
}

TEST(GraphicsManager, ViewMovesThePicture) {
  runScenario([](Terminal& terminal) {
    startGame();
    WorldManager::getInstance().setView(Box(Position(10, 5), 79, 23));
    graphics().drawCh(Position(12, 7), '@', 7);
    graphics().drawCh(Position(5, 5), 'x', 7);  // left of the view
    show(terminal);
    EXPECT_EQ(terminal.cell(2, 2).ch, '@');
    EXPECT_EQ(terminal.row(0), std::string(80, ' '));
  });
}

// Most frames of play draw exactly what is already on the screen: they must cost the terminal
// nothing, blanks drawn in another colour included (a blank shows no colour).
TEST(GraphicsManager, AFrameLikeTheOneOnShowSendsNothing) {
  runScenario([](Terminal& terminal) {
    startGame();
    auto draw = [](int blankColor) {
      graphics().drawString(Position(10, 5), "hello", LEFT_JUSTIFIED, 1);
      graphics().drawFrame(Position(20, 8), Frame(3, 2, "ab cd "), false, 3);
      graphics().drawString(Position(40, 12), "    ", LEFT_JUSTIFIED, blankColor);
    };
    draw(7);
    EXPECT_GT(sent(terminal), 0);
    draw(2);
    EXPECT_EQ(sent(terminal), 0);
    EXPECT_EQ(terminal.row(5).substr(9, 7), " hello ");
    EXPECT_EQ(terminal.row(9).substr(19, 5), " cd  ");
    EXPECT_EQ(terminal.cell(10, 5).color, 1);
  });
}

// A frame that differs from the one on show in one cell sends that cell alone: its place, the
// attributes curses sets up and resets around every update, and the character.
TEST(GraphicsManager, OneChangedCellIsAllThatIsSent) {
  runScenario([](Terminal& terminal) {
    startGame();
    const std::string row(60, 'x');
    const struct {
      const char* change;
      int x;
      char ch;
      int color;
    } cases[] = {
        {"a character", 30, 'y', 7},
        {"only the colour", 30, 'y', 1},
        {"a character rubbed out", 31, ' ', 7},
    };
    graphics().drawString(Position(0, 6), row, LEFT_JUSTIFIED, 7);
    show(terminal);
    std::string expected = row;
    int expectedColor = 7;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.change);
      graphics().drawString(Position(0, 6), row, LEFT_JUSTIFIED, 7);
      for (const auto& earlier : cases) {
        graphics().drawCh(Position(earlier.x, 6), earlier.ch, earlier.color);
        if (&earlier == &c) {
          break;
        }
      }
      expected[c.x] = c.ch;
      if (c.x == 30) {
        expectedColor = c.color;
      }
      const long bytes = sent(terminal);
      EXPECT_GT(bytes, 0);
      EXPECT_LT(bytes, 50);  // the row is 60 characters
      EXPECT_EQ(terminal.row(6).substr(0, 60), expected);
      EXPECT_EQ(terminal.cell(30, 6).color, expectedColor);
      EXPECT_EQ(terminal.cell(29, 6).color, 7);
    }
  });
}

// Blanks that go out before an update's first character take its attributes, but only where
// a blank in them still shows the board's black: not before a character in the terminal's own
// colours (colour 0), whose background may be any colour.
TEST(GraphicsManager, RubbedOutCellsStayBlackBeforeACharacterInTheTerminalsColours) {
  runScenario([](Terminal& terminal) {
    startGame();
    graphics().drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, COLOR_RED_ON_BLACK);
    show(terminal);
    graphics().drawCh(Position(20, 8), 'y', COLOR_BLACK_ON_BLACK);
    show(terminal);
    EXPECT_EQ(terminal.row(4), std::string(80, ' '));
    for (int x = 10; x < 15; x++) {
      EXPECT_EQ(terminal.cell(x, 4).background, 0) << x;
    }
    EXPECT_EQ(terminal.cell(20, 8).ch, 'y');
    EXPECT_EQ(terminal.cell(20, 8).background, -1);
  });
}

// After a resize (or a resume, which takes the same path) curses no longer knows what the
// terminal shows, so the next frame is sent whole even when it is the frame on show.
TEST(GraphicsManager, AResizeRepaintsEverything) {
  runScenario([](Terminal& terminal) {
    startGame();
    auto draw = [] { graphics().drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, 7); };
    draw();
    show(terminal);
    // Something else writes over the game's screen behind curses' back.
    const char scribble[] = "\033[5;11HXXXXX\033[20;1HYYYY";
    ASSERT_EQ(write(STDOUT_FILENO, scribble, sizeof scribble - 1),
              static_cast<ssize_t>(sizeof scribble - 1));
    draw();
    EXPECT_EQ(sent(terminal), 0);
    EXPECT_EQ(terminal.row(4).substr(10, 5), "XXXXX");
    graphics().resized();
    draw();
    EXPECT_GE(sent(terminal), 80 * 24);
    EXPECT_EQ(terminal.row(4).substr(9, 7), " hello ");
    EXPECT_EQ(terminal.row(19), std::string(80, ' '));
    for (int y = 0; y < 24; y++) {
      for (int x = 0; x < 80; x++) {
        ASSERT_EQ(terminal.cell(x, y).background, 0) << x << "," << y;  // the board is black
      }
    }
  });
}

// After a repaint the frames that follow are cheap again: the first one goes out whole, and
// one like it after that sends nothing, whether a resize or a resume asked for the repaint.
TEST(GraphicsManager, AfterARepaintAFrameLikeTheOneOnShowSendsNothingAgain) {
  struct Case {
    const char* what;
    void (*repaint)();
  };
  const Case cases[] = {
      {"a resize", [] { raise(SIGWINCH); }},
      {"a resume", suspendAndResume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runScenario([&c](Terminal& terminal) {
      startGame();
      // The same picture every frame, drawn as the game's objects draw theirs.
      Probe* painter = new Probe("painter");
      painter->registerInterest("__step__");
      painter->react = [](Event*) {
        graphics().drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, 7);
        graphics().drawFrame(Position(20, 8), Frame(3, 2, "ab cd "), false, 3);
      };
      auto frameCost = [&terminal] {
        terminal.sync();
        const long before = terminal.bytesWritten();
        runFrames(1);
        terminal.sync();
        return terminal.bytesWritten() - before;
      };
      EXPECT_GT(frameCost(), 0);
      EXPECT_EQ(frameCost(), 0);
      c.repaint();
      EXPECT_GE(frameCost(), 80 * 24);
      for (int frame = 1; frame <= 3; frame++) {
        EXPECT_EQ(frameCost(), 0) << "frame " << frame << " after the repaint";
      }
      EXPECT_EQ(terminal.row(4).substr(9, 7), " hello ");
      EXPECT_EQ(terminal.row(9).substr(19, 5), " cd  ");
    });
  }
}

// Without colours (a monochrome terminal) hostile red letters are in reverse video and
// friendly white ones bold, the green and cyan of powerups and shields underlined; blanks stay
// plain whatever colour draws them.
// NO_COLOR set (the common way to ask a program for no colours) used to be ignored: a colour
// terminal then plays in the same looks.
TEST(GraphicsManager, WithoutColoursEachColourHasItsOwnLook) {
  const struct {
    const char* type;
    const char* noColor;  // NO_COLOR's value; null for none
  } terminals[] = {{"xterm-mono", nullptr}, {"vt100", nullptr}, {"xterm-256color", "1"}};
  for (const auto& kind : terminals) {
    SCOPED_TRACE(kind.type);
    runScenario([&](Terminal& terminal) {
      setenv("TERM", kind.type, 1);
      if (kind.noColor != nullptr) {
        setenv("NO_COLOR", kind.noColor, 1);
      }
      startGame();
      const struct {
        int color;
        bool bold;
        bool reverse;
        bool underline;
      } looks[] = {
          {COLOR_RED_ON_BLACK, true, true, false},      {COLOR_GREEN_ON_BLACK, true, false, true},
          {COLOR_YELLOW_ON_BLACK, false, false, false}, {COLOR_BLUE_ON_BLACK, false, true, true},
          {COLOR_MAGENTA_ON_BLACK, false, true, false}, {COLOR_CYAN_ON_BLACK, false, false, true},
          {COLOR_WHITE_ON_BLACK, true, false, false},
      };
      for (const auto& look : looks) {
        graphics().drawString(Position(10, look.color), "Ab c", LEFT_JUSTIFIED, look.color);
      }
      show(terminal);
      for (const auto& look : looks) {
        SCOPED_TRACE(look.color);
        EXPECT_EQ(terminal.row(look.color).substr(9, 6), " Ab c ");
        const Terminal::Cell letter = terminal.cell(10, look.color);
        EXPECT_EQ(letter.bold, look.bold);
        EXPECT_EQ(letter.reverse, look.reverse);
        EXPECT_EQ(letter.underline, look.underline);
        EXPECT_EQ(letter.color, -1);  // no colours are sent
        const Terminal::Cell space = terminal.cell(12, look.color);
        EXPECT_FALSE(space.reverse);
        EXPECT_FALSE(space.underline);
      }
    });
  }
}

namespace {

// Ten rows of one letter: a frame of some 600 changed cells.
void drawRowsOf(char letter) {
  const std::string row(60, letter);
  for (int y = 2; y < 12; y++) {
    graphics().drawString(Position(5, y), row, LEFT_JUSTIFIED, COLOR_DEFAULT);
  }
}

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    found++;
  }
  return found;
}

const char STATUS_REQUEST[] = "\033[5n";

// Every key the game reads from now on, in order.
void recordKeys(std::vector<int>* keys) {
  Probe* listener = new Probe("listener");
  listener->registerInterest("__keyboard__");
  listener->react = [keys](Event* event) {
    keys->push_back(static_cast<EventKeyboard*>(event)->getKey());
  };
}

// The terminal answers the first request; the next frame goes out with a request behind it,
// and the one after is held back: the line is slow, and one answer is owed.
void holdAFrameBehindARequest(Terminal& terminal) {
  drawRowsOf('a');
  show(terminal);
  terminal.sendAnswers();
  InputManager::getInstance().getInput();
  drawRowsOf('b');
  show(terminal);
  drawRowsOf('c');
  ASSERT_EQ(sent(terminal), 0);
}

}  // namespace

// Behind a line that has not carried the frames before, the game goes on drawing but sends
// nothing; once the terminal answers, the next frame shows the newest picture. The answer
// arrives among the keys, right after an Escape and before a letter, and is neither.
TEST(GraphicsManager, FramesTheTerminalHasNotAnsweredForAreHeldAndTheNewestGoesOut) {
  runScenario([](Terminal& terminal) {
    terminal.keepAnswers(true);
    startGame();
    std::vector<int> keys;
    recordKeys(&keys);
    InputManager& input = InputManager::getInstance();

    // Until the terminal has answered once, frames go out as they always did.
    drawRowsOf('a');
    show(terminal);
    ASSERT_EQ(terminal.row(2).substr(5, 3), "aaa");
    ASSERT_EQ(count(terminal.sendAnswers(), "\033[0n"), 1);
    input.getInput();
    EXPECT_TRUE(keys.empty());

    // The terminal answers: a large frame goes out with a request behind it.
    drawRowsOf('b');
    terminal.sync();
    graphics().swapBuffers();
    EXPECT_EQ(count(terminal.sync(), STATUS_REQUEST), 1);
    ASSERT_EQ(terminal.row(2).substr(5, 3), "bbb");

    // No answer yet: frames are drawn and held back.
    for (char letter : {'c', 'd', 'e'}) {
      drawRowsOf(letter);
      EXPECT_EQ(sent(terminal), 0) << letter;
      EXPECT_EQ(terminal.row(2).substr(5, 3), "bbb") << letter;
    }

    // The answer arrives after an Escape and before an x, all at once.
    const std::string answers = terminal.sendAnswers();
    ASSERT_EQ(answers, "\033[0n");
    terminal.typeBytes("\033" + answers + "x");
    for (int frame = 0; frame < 4; frame++) {
      input.getInput();
    }
    EXPECT_EQ(keys, (std::vector<int>{27, 'x'}));
    drawRowsOf('f');
    EXPECT_GT(sent(terminal), 0);
    EXPECT_EQ(terminal.row(2).substr(5, 3), "fff");
    // The line has shown itself slow: the frame goes out in parts, one an answer, until every
    // row shows the newest picture.
    for (int part = 0; part < 10 && terminal.row(11).substr(60, 5) != "fffff"; part++) {
      EXPECT_EQ(count(terminal.sendAnswers(), "\033[0n"), 1) << part;
      input.getInput();
      drawRowsOf('f');
      show(terminal);
    }
    for (int y = 2; y < 12; y++) {
      EXPECT_EQ(terminal.row(y).substr(5, 60), std::string(60, 'f')) << y;
    }
    EXPECT_EQ(keys, (std::vector<int>{27, 'x'}));
  });
}

namespace {

// Where the one '#' on the screen is; y is -1 when there is none, -2 when there are more.
void findMark(Terminal& terminal, int* x, int* y) {
  *y = -1;
  for (int row = 0; row < terminal.rowCount(); row++) {
    const size_t at = terminal.row(row).find('#');
    if (at == std::string::npos) {
      continue;
    }
    if (*y >= 0 || terminal.row(row).find('#', at + 1) != std::string::npos) {
      *y = -2;
      return;
    }
    *x = static_cast<int>(at);
    *y = row;
  }
}

// Twenty rows of 60 letters, about 1,300 bytes: the top three of `top`, which changes from frame
// to frame, the others of d; and a mark that the player steers.
void drawBusyFrame(char top, int markX, int markY) {
  for (int y = 2; y < 22; y++) {
    graphics().drawString(Position(5, y), std::string(60, y < 5 ? top : 'd'), LEFT_JUSTIFIED,
                          COLOR_DEFAULT);
  }
  graphics().drawCh(Position(markX, markY), '#', COLOR_YELLOW_ON_BLACK);
  graphics().setFocus(Box(Position(markX, markY), 1, 1));
}

}  // namespace

// On a line too slow for whole frames each frame goes out in part: first the rows where the
// focus is and was, so that the mark the player steers shows where it is at once, and only
// there; then the other rows in turn, so that every row catches up within a few frames, even
// while the rows at the top change in every frame.
TEST(GraphicsManager, ASlowLineGetsTheFocusFirstAndTheOtherRowsInTurn) {
  runScenario([](Terminal& terminal) {
    terminal.keepAnswers(true);
    startGame();
    InputManager& input = InputManager::getInstance();
    auto answer = [&] {
      terminal.sendAnswers();
      input.getInput();
    };
    ASSERT_NO_FATAL_FAILURE(holdAFrameBehindARequest(terminal));
    answer();

    // The mark walks up a column through the busy rows, a row a frame.
    int x = 0;
    int y = 0;
    int markY = 20;
    drawBusyFrame('d', 40, markY);
    const long firstPart = sent(terminal);
    EXPECT_GT(firstPart, 0);
    EXPECT_LT(firstPart, 700);
    findMark(terminal, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, markY);
    EXPECT_EQ(terminal.row(2).substr(5, 60), std::string(60, 'd'));
    EXPECT_NE(terminal.row(12).substr(5, 60), std::string(60, 'd'));
    // The game draws faster than the line answers: a frame between two answers is held.
    for (int part = 0; part < 8; part++) {
      drawBusyFrame(part % 2 == 0 ? 'e' : 'd', 40, markY);
      EXPECT_EQ(sent(terminal), 0) << part;
      answer();
      markY--;
      drawBusyFrame(part % 2 == 0 ? 'e' : 'd', 40, markY);
      EXPECT_LT(sent(terminal), 700) << part;
      findMark(terminal, &x, &y);
      EXPECT_EQ(y, markY) << part;
    }
    for (int row = 5; row < 22; row++) {
      std::string expected(60, 'd');
      if (row == markY) {
        expected[35] = '#';
      }
      EXPECT_EQ(terminal.row(row).substr(5, 60), expected) << row;
    }
  });
}

// An answer whose bytes come further apart than curses waits for within a key (a line that
// splits it) is still the answer, and no key: the frames it stood for go on at once.
TEST(GraphicsManager, AnAnswerThatComesInPiecesStillCounts) {
  runScenario([](Terminal& terminal) {
    terminal.keepAnswers(true);
    startGame();
    std::vector<int> keys;
    recordKeys(&keys);
    InputManager& input = InputManager::getInstance();
    ASSERT_NO_FATAL_FAILURE(holdAFrameBehindARequest(terminal));

    // The answer owed comes in two pieces, 100 ms apart, and an x after it.
    terminal.keepAnswers(false);
    terminal.typeBytes("\033[");
    input.getInput();
    usleep(100 * 1000);
    input.getInput();
    terminal.typeBytes("0n");
    input.getInput();
    drawRowsOf('d');
    EXPECT_GT(sent(terminal), 0);
    EXPECT_EQ(terminal.row(2).substr(5, 3), "ddd");
    terminal.typeChar('x');
    input.getInput();
    EXPECT_EQ(keys, (std::vector<int>{'x'}));
  });
}

// A terminal that answers no status request gets one, as the game starts, and from then on
// every frame as it always had them.
TEST(GraphicsManager, ATerminalThatNeverAnswersGetsEveryFrame) {
  runScenario([](Terminal& terminal) {
    startGame();
    int requests = count(terminal.sync(), STATUS_REQUEST);
    for (char letter : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}) {
      drawRowsOf(letter);
      graphics().swapBuffers();
      const std::string frame = terminal.sync();
      EXPECT_GT(frame.size(), 600u) << letter;
      requests += count(frame, STATUS_REQUEST);
      EXPECT_EQ(terminal.row(2).substr(5, 3), std::string(3, letter));
    }
    EXPECT_EQ(requests, 1);
  });
}
