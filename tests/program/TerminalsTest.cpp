#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameOnAPty.h"
#include "tests/support/LogLines.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/ShellSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Tmux.h"

// The terminals the game meets: ones it cannot use, a size that changes, one that goes away.

namespace {

// The rows without the blanks at their ends, as tmux leaves some rows and not others.
std::vector<std::string> trimmed(std::vector<std::string> rows) {
  for (std::string& row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
  }
  return rows;
}

// What the game's screen looks like on a terminal of that size: the part that fits, and, when
// not all of it does, `lastRow` at the bottom.
std::vector<std::string> fitted(const std::vector<std::string>& screen, int columns, int rows,
                                const char* lastRow) {
  std::vector<std::string> wanted;
  wanted.reserve(rows);
  for (int y = 0; y < rows; y++) {
    wanted.push_back(y < static_cast<int>(screen.size()) ? screen[y].substr(0, columns) : "");
  }
  if (lastRow != nullptr) {
    wanted.back() = lastRow;
  }
  return trimmed(wanted);
}

}  // namespace

TEST(Terminals, WrongTerminalsGetAClearWordAndAFailingStatus) {
  struct Case {
    std::string prefix;  // what runs the game
    std::string suffix;  // and where its input and output go
    int columns;
    int rows;
    std::string message;
  };
  // Descriptions of a hardcopy terminal and of a generic type, which exist and which curses
  // refuses: the game said there was no description of them.
  const TempFolder described("wordcatch-terminfo");
  ASSERT_FALSE(described.path().empty());
  writeFile(described.path() + "/types.ti",
            "wordcatch-paper|a hardcopy terminal,\n\tcols#80, hc,\n"
            "wordcatch-generic|a generic terminal type,\n\tcols#80, gn,\n");
  ASSERT_EQ(
      system(("tic -o " + quoted(described.path()) + " " + quoted(described.path() + "/types.ti"))
                 .c_str()),
      0);
  const std::string terminfo = "env TERMINFO=" + quoted(described.path());
  const Case cases[] = {
      {terminfo + " TERM=wordcatch-paper ", "", 80, 24,
       "TERM is 'wordcatch-paper', a hardcopy terminal: the game needs one that can place the "
       "cursor"},
      {terminfo + " TERM=wordcatch-generic ", "", 80, 24,
       "TERM is 'wordcatch-generic', a generic terminal type: the game needs one that can place "
       "the cursor"},
      {"", "", 60, 20, "needs a terminal of at least 80x24; this one is 60x20."},
      {"", "", 79, 24, "this one is 79x24."},
      {"env TERM=dumb ", "", 80, 24, "TERM is dumb"},
      {"env TERM=no-such-terminal ", "", 80, 24, "unknown terminal type 'no-such-terminal'"},
      {"env -u TERM ", "", 80, 24, "TERM is not set"},
      {"", " </dev/null", 80, 24, "needs a terminal"},
      {"", " >/dev/null", 80, 24, "needs a terminal"},
  };
  for (const Case& c : cases) {
    PlayFolder folder;
    Tmux session(SHELL, folder.path(), c.columns, c.rows);
    startGameFromShell(session, c.prefix, c.suffix);
    ASSERT_TRUE(paneShows(session, "wordcatch: ")) << c.prefix << "\n" << paneText(session);
    expectRestoredAfter(session, "1");
    const std::string screen = paneText(session);
    EXPECT_NE(screen.find(c.message), std::string::npos) << c.prefix << "\n" << screen;
  }
}

TEST(Terminals, ResizedTerminalIsRepaintedWhole) {
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"i"});  // the instructions do not animate
  ASSERT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
  const std::vector<std::string> before = session.capture();

  // Something else writes over blank cells of the picture. The game does not know, so only a
  // repaint of the whole screen takes it away again; each resize must bring one.
  const std::string tty = session.query("#{pane_tty}");
  auto stray = [&] {
    std::ofstream terminal(tty);
    terminal << "\0337\033[1;1HSTRAY\0338" << std::flush;
  };
  auto strayShows = [](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0].compare(0, 5, "STRAY") == 0;
  };
  stray();
  ASSERT_TRUE(session.waitFor(strayShows)) << joinRows(session.capture());
  session.resize(50, 15);
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return rows.size() == 15 && joinRows(rows).find("Level  0") != std::string::npos &&
           !strayShows(rows);
  })) << joinRows(session.capture());
  stray();
  ASSERT_TRUE(session.waitFor(strayShows)) << joinRows(session.capture());
  session.resize(80, 24);
  EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) { return rows == before; }))
      << joinRows(session.capture()) << "\nwanted\n"
      << joinRows(before);
  session.sendKeys({"i"});
  EXPECT_TRUE(paneShows(session, "play"));
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(Terminals, ATerminalThatGoesAwayEndsTheGame) {
  // When the other side closes, no hang-up signal comes (the game's terminal is not its
  // controlling terminal), and only reading the terminal tells. The game used to run on.
  PlayFolder folder;
  GameOnAPty game(folder.path());
  ASSERT_TRUE(game.shows("Level  0"));
  game.closeTerminal();
  int status = 0;
  ASSERT_TRUE(game.endsWithin(5000, &status)) << "the game ran on without its terminal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  const std::string log = readFile(folder.path() + "/log.txt");
  EXPECT_NE(log.find("InputManager::getInput: The terminal has gone away\n"), std::string::npos)
      << log;
  EXPECT_TRUE(logClosed(log)) << log;
}

TEST(Terminals, AResizeWhileSuspendedIsTakenOnResume) {
  // Resized while suspended, the game came back drawing for the old size: the displays where
  // they were, letters rows up, a stale hero, until another resize mended it.
  struct Case {
    int columns;  // at the start
    int rows;
    int newColumns;  // while suspended
    int newRows;
    const char* lastRow;  // what the bottom row says, or null for the game's own row
  };
  const Case cases[] = {
      {100, 30, 80, 24, "                  The terminal is 80x24: the game needs 100x30"},
      {80, 24, 100, 30, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " to " +
                 std::to_string(c.newColumns) + "x" + std::to_string(c.newRows));
    PlayFolder folder;
    Tmux session(SHELL, folder.path(), c.columns, c.rows);
    startGameFromShell(session);
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    session.sendKeys({"p"});
    ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
    const std::vector<std::string> wanted =
        fitted(trimmed(session.capture()), c.newColumns, c.newRows, c.lastRow);

    session.sendKeys({"C-z"});
    ASSERT_TRUE(paneShows(session, "Stopped")) << paneText(session);
    session.resize(c.newColumns, c.newRows);
    session.sendKeys({"fg", "Enter"});
    EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
      return trimmed(rows) == wanted;
    })) << joinRows(session.capture())
        << "\nwanted\n"
        << joinRows(wanted);
    session.sendKeys({"q"});  // still heard at once: the game is given up
    ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
    session.sendKeys({"q"});
    expectRestoredAfter(session, "0");
  }
}

TEST(Terminals, AShrunkTerminalNamesTheSizeTheGameNeeds) {
  // A terminal made smaller during play cut the word display off without a word. The notice
  // comes whether the width, the height or both are too small (a slip that wanted both at
  // once passed when only the case of both was tried).
  struct Case {
    int columns;
    int rows;
  };
  const Case cases[] = {{70, 20}, {70, 24}, {80, 20}, {100, 20}, {70, 30}};
  PlayFolder folder;
  Tmux session(plainShell(), folder.path());
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  const std::vector<std::string> before = trimmed(session.capture());

  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    session.resize(c.columns, c.rows);
    // The part of the picture that fits, and the notice centred on the bottom row of it.
    const std::string notice = " The terminal is " + std::to_string(c.columns) + "x" +
                               std::to_string(c.rows) + ": the game needs 80x24 ";
    const int width = std::min(c.columns, 80);
    const int height = std::min(c.rows, 24);
    std::vector<std::string> shrunk = fitted(before, c.columns, c.rows, nullptr);
    shrunk[height - 1] = std::string((width - static_cast<int>(notice.size())) / 2, ' ') + notice;
    shrunk = trimmed(shrunk);
    EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
      return trimmed(rows) == shrunk;
    })) << joinRows(session.capture())
        << "\nwanted\n"
        << joinRows(shrunk);
    // At the game's size again, the picture is the game's alone.
    session.resize(80, 24);
    EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
      return trimmed(rows) == before;
    })) << joinRows(session.capture())
        << "\nwanted\n"
        << joinRows(before);
  }
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
  session.sendKeys({"q"});
  expectAsItWas(session, "0");
}

TEST(Terminals, TheWindowsSizeWinsOverColumnsAndLines) {
  // Curses believed COLUMNS and LINES over the window: the start screen came out wrapped and
  // doubled, and with COLUMNS=40 LINES=10 level 1 was played in 40x10, WELCOME's last letters
  // off the screen, so that it could not be finished.
  const char* environments[] = {"", "COLUMNS=120 LINES=40", "COLUMNS=100", "COLUMNS=40 LINES=10"};
  std::vector<std::string> instructions;  // as the game shows them without the variables
  std::vector<std::string> level;
  for (const char* environment : environments) {
    SCOPED_TRACE(environment);
    PlayFolder folder;
    const std::string exported =
        *environment == '\0' ? "" : std::string("export ") + environment + "; ";
    Tmux session(plainShell(exported), folder.path());
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    session.sendKeys({"i"});  // the instructions do not animate
    ASSERT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
    const std::vector<std::string> shownInstructions = session.capture();
    session.sendKeys({"i", "p"});
    ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
    const std::vector<std::string> shownLevel = session.capture();
    if (instructions.empty()) {
      instructions = shownInstructions;
      level = shownLevel;
    } else {
      EXPECT_EQ(shownInstructions, instructions) << joinRows(shownInstructions);
      EXPECT_EQ(shownLevel, level) << joinRows(shownLevel);
    }
    session.sendKeys({"q"});
    ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
    session.sendKeys({"q"});
    expectAsItWas(session, "0");
  }
  // Where the window cannot tell its size, the variables are what there is.
  PlayFolder folder;
  Tmux session(plainShell("stty rows 0 cols 0; export LINES=20; "), folder.path());
  ASSERT_TRUE(paneShows(session, "wordcatch: ")) << paneText(session);
  EXPECT_NE(paneText(session).find("this one is 80x20."), std::string::npos) << paneText(session);
  expectAsItWas(session, "1");
}

TEST(Terminals, AnySizeTheTerminalReportsIsSurvived) {
  // A terminal that reported 40,000 rows during play ended the game by a segmentation fault
  // (status 139): curses keeps sizes in a short. Any size is played on, the picture at the
  // top left as always; at the start, a size past what the game takes is refused in words.
  struct Case {
    int columns;
    int rows;
  };
  const Case cases[] = {{80, 40000}, {40000, 24}, {65535, 65535}, {2048, 2048}, {2049, 30}};
  PlayFolder folder;
  Tmux session(plainShell(), folder.path());
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  const std::vector<std::string> before = trimmed(session.capture());
  const std::string tty = session.query("#{pane_tty}");
  auto reportSize = [&](int columns, int rows) {
    const std::string stty =
        "stty -F " + tty + " cols " + std::to_string(columns) + " rows " + std::to_string(rows);
    ASSERT_EQ(std::system(stty.c_str()), 0) << stty;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    reportSize(c.columns, c.rows);
    EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
      return trimmed(rows) == before;
    })) << joinRows(session.capture());
    reportSize(80, 24);
    EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
      return trimmed(rows) == before;
    })) << joinRows(session.capture());
    ASSERT_EQ(paneText(session).find("status="), std::string::npos) << paneText(session);
  }
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
  session.sendKeys({"q"});
  expectAsItWas(session, "0");

  PlayFolder refused;
  Tmux started(plainShell("stty rows 40000; "), refused.path());
  expectAsItWas(started, "1");
  EXPECT_NE(paneText(started).find("wordcatch: the terminal is 80x40000: the game can take at"),
            std::string::npos)
      << paneText(started);
}
