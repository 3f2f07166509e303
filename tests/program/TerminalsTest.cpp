#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameOnAPty.h"
#include "tests/support/LogLines.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/ShellSession.h"
#include "tests/support/Tmux.h"

// The terminals the game meets: ones it cannot use, a size that changes, one that goes away.

TEST(Terminals, WrongTerminalsGetAClearWordAndAFailingStatus) {
  struct Case {
    std::string prefix;  // what runs the game
    std::string suffix;  // and where its input and output go
    int columns;
    int rows;
    std::string message;
  };
  const Case cases[] = {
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
