#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/GameOnAPty.h"
#include "tests/support/LogLines.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/ShellSession.h"
#include "tests/support/Tmux.h"

// How the game ends, and comes back, when a key or a signal asks: the terminal is given back as
// it was, with the status a shell expects, and the log closed where the game could close it.

namespace {

// Sends every signal whose default action ends the process, at the start screen or in play.
void signalTheGame(bool inPlay) {
  enum Outcome {
    STOPS,    // the game ends cleanly, then by the signal
    CRASHES,  // the terminal is restored, then the signal ends the game at once
    IGNORED,  // the game goes on: writes that would send it fail instead
  };
  struct Case {
    int signal;
    Outcome outcome;
  };
  const Case cases[] = {
      {SIGPIPE, IGNORED}, {SIGXFSZ, IGNORED}, {SIGUSR1, STOPS},   {SIGUSR2, STOPS},
      {SIGALRM, STOPS},   {SIGVTALRM, STOPS}, {SIGPROF, STOPS},   {SIGXCPU, STOPS},
      {SIGIO, STOPS},     {SIGRTMIN, STOPS},  {SIGTRAP, CRASHES}, {SIGSYS, CRASHES},
  };
  // One case at a time, so that a case that fails stops only itself.
  auto run = [inPlay](const Case& c) {
    PlayFolder folder;
    Tmux session(plainShell(), folder.path());
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    if (inPlay) {
      session.sendKeys({"p"});
      ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
    }
    const int game = gamePid(session);
    ASSERT_GT(game, 0);
    ASSERT_EQ(kill(game, c.signal), 0);
    if (c.outcome == IGNORED) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_EQ(paneText(session).find("status="), std::string::npos) << "the game has gone";
      EXPECT_EQ(session.query("#{alternate_on}"), "1");
      session.sendKeys({"q"});  // gives up in play, and quits at the start screen
      if (inPlay) {
        ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
        session.sendKeys({"q"});
      }
    }
    expectAsItWas(session, c.outcome == IGNORED ? "0" : std::to_string(128 + c.signal));
    EXPECT_EQ(logClosed(readFile(folder.path() + "/log.txt")), c.outcome != CRASHES);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(inPlay ? "in play, " : "at the start screen, ") + strsignal(c.signal));
    run(c);
  }
}

// The terminal's input modes that tell the game's from a shell's, as `stty -a` on the pane's
// terminal shows them: "-ixon -icanon -echo" while the game plays.
std::string inputModes(Tmux& session) {
  return paneTerminalModes(
      session, " | tr ';' '\\n' | grep -o -E '(^| )-?(icanon|echo|ixon)( |$)' | tr -d ' \\n'");
}

// The column of the hero on its row, or -1 when the screen does not show it.
int heroColumn(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    const size_t at = row.find('#');
    if (at != std::string::npos && row.find('#', at + 1) == std::string::npos &&
        row.find_first_not_of(" #") == std::string::npos) {
      return static_cast<int>(at);
    }
  }
  return -1;
}

// The pane's mouse, keypad, cursor and screen modes, as tmux knows them.
std::string screenModes(Tmux& session) {
  return session.query(
      "mouse #{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"
      "#{mouse_utf8_flag} keypad #{keypad_flag}#{keypad_cursor_flag} cursor #{cursor_flag} "
      "alternate #{alternate_on}");
}

// Starts the game from the shell, with `prefix` typed before it, opens the start screen's
// `key` (p to play, i for how to play) and, once the pane shows `shows`, suspends the game with
// Ctrl-Z. `screen`, when given, gets the game's screen from just before the stop.
void suspendOn(Tmux& session, const std::string& prefix, const std::string& key,
               const std::string& shows, std::vector<std::string>* screen = nullptr) {
  startGameFromShell(session, prefix);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({key});
  ASSERT_TRUE(paneShows(session, shows)) << paneText(session);
  if (screen != nullptr) {
    *screen = session.capture();
  }
  session.sendKeys({"C-z"});
  ASSERT_TRUE(paneShows(session, "Stopped")) << paneText(session);
}

// Types one line into the shell: `lead`, which leaves the game as job %1 in the background,
// then a second's wait and the list of jobs, then `then`. A game in the background stops when
// it comes to the terminal, and leaves the shell its main screen. `screen` gets the pane once
// the shell has run the line.
void inTheBackground(Tmux& session, const std::string& lead, const std::string& then,
                     std::string* screen) {
  // The marker is spelled in pieces so that the typed line itself never shows it.
  session.sendKeys({lead + "sleep 1; jobs -l; " + then + "echo \"do\"\"ne\"", "Enter"});
  ASSERT_TRUE(paneShows(session, "done\n", 10000)) << paneText(session);
  *screen = paneText(session);
  EXPECT_NE(screen->find("Stopped (tty output)"), std::string::npos) << *screen;
  EXPECT_EQ(session.query("#{alternate_on}"), "0");
}

// With the terminal's modes from before the game in before.txt, `lead` leaves the game as job
// %1 in the background, stopped on the terminal; `kill %1` sends it a SIGTERM and a continue.
// A second later the game has ended, with `logged` in its log, and the shell's terminal has
// its modes back.
void endInTheBackground(Tmux& session, const PlayFolder& folder, const std::string& lead,
                        const std::string& logged) {
  std::string screen;
  inTheBackground(session, lead, "kill %1; sleep 1; jobs -l; stty -a > after.txt; ", &screen);
  if (!::testing::Test::HasFatalFailure()) {
    EXPECT_NE(screen.find("Terminated"), std::string::npos) << "still there a second later\n"
                                                            << screen;
    const std::string before = readFile(folder.path() + "/before.txt");
    EXPECT_NE(before.find(" icanon"), std::string::npos) << before;
    EXPECT_EQ(readFile(folder.path() + "/after.txt"), before);
    const std::string log = readFile(folder.path() + "/log.txt");
    EXPECT_NE(log.find(logged), std::string::npos) << log;
  }
  // Whatever the test found, nothing of the game is left stopped behind it.
  session.sendKeys({"kill -KILL %1 2>/dev/null", "Enter"});
}

}  // namespace

TEST(Signals, EveryWayOutRestoresTheTerminal) {
  struct Case {
    std::string how;  // tmux keys, or a signal to send
    int signal;
    std::string status;
    bool logClosed;  // the log ends with its shut-down line
  };
  // In a sanitizer build the sanitizer reports a fault itself and exits with status 1, after
  // the game has restored the terminal.
#ifdef WORDCATCH_UNDER_ASAN
  constexpr bool sanitized = true;
#else
  constexpr bool sanitized = false;
#endif
  auto faulted = [](const char* status) { return std::string(sanitized ? "1" : status); };
  const Case cases[] = {
      {"q", 0, "0", true},  // quitting from the start screen
      {"C-c", 0, "130", true},
      {"C-\\", 0, "131", true},
      {"", SIGTERM, "143", true},
      {"", SIGHUP, "129", true},
      {"", SIGSEGV, faulted("139"), false},
      {"", SIGBUS, faulted("135"), false},
      {"", SIGFPE, faulted("136"), false},
      {"", SIGABRT, "134", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how.empty() ? "signal " + std::to_string(c.signal) : "keys " + c.how);
    PlayFolder folder;
    Tmux session(SHELL, folder.path());
    startGameFromShell(session);
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    if (!c.how.empty()) {
      session.sendKeys({c.how});
    } else {
      // The pane runs a shell that runs the game: signal the game itself.
      const std::string game = "pkill -" + std::to_string(c.signal) + " -x wordcatch -s " +
                               std::to_string(session.pid());
      EXPECT_EQ(std::system(game.c_str()), 0);
    }
    expectRestoredAfter(session, c.status);
    const std::string log = readFile(folder.path() + "/log.txt");
    EXPECT_EQ(logClosed(log), c.logClosed) << log;
    EXPECT_NE(log.find("GameManager::startUp: Log Manager started\n"), std::string::npos);
  }
}

TEST(Signals, SuspendingRestoresTheTerminalAndResumingRepaints) {
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"i"});
  ASSERT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
  const std::vector<std::string> before = session.capture();

  session.sendKeys({"C-z"});
  ASSERT_TRUE(paneShows(session, "Stopped")) << paneText(session);
  EXPECT_EQ(session.query("#{alternate_on}"), "0");
  EXPECT_EQ(session.query("#{cursor_flag}"), "1");
  EXPECT_EQ(session.query("#{keypad_cursor_flag}"), "0");

  session.sendKeys({"fg", "Enter"});
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return session.query("#{alternate_on}") == "1" && rows == before;
  })) << joinRows(session.capture());
  EXPECT_EQ(session.query("#{cursor_flag}"), "0");
  session.sendKeys({"i"});
  EXPECT_TRUE(paneShows(session, "play"));  // keys still work after the resume
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(Signals, EverySignalThatWouldEndTheGameAtTheStartScreenRestoresTheTerminal) {
  signalTheGame(false);
}

TEST(Signals, EverySignalThatWouldEndTheGameInPlayRestoresTheTerminal) {
  signalTheGame(true);
}

TEST(Signals, ATerminalThatTakesNoOutputStillLetsTwoStopSignalsEndTheGame) {
  // Nobody reads what the game writes: it blocks in a write, so the first SIGTERM cannot end
  // the loop; the second restores what it can and ends the game instead of blocking too.
  PlayFolder folder;
  GameOnAPty game(folder.path());
  ASSERT_TRUE(game.shows("Level  0"));
  game.fillUp();
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(game.endsWithin(5000, &status)) << "the game hung on its blocked terminal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST(Signals, AGameStoppedFromOutsideComesBackInItsOwnModesAfterFg) {
  // Stopped by SIGSTOP, which it cannot catch, the game came back after fg in the shell's line
  // mode: keys echoed and waited for Enter, with the shell's words on the screen. Ctrl-Z and
  // fg did not mend it, since the game kept whatever modes it found.
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  const std::vector<std::string> before = session.capture();
  const int column = heroColumn(before);
  ASSERT_GE(column, 0) << joinRows(before);
  EXPECT_EQ(inputModes(session), "-ixon-icanon-echo");

  const int game = gamePid(session);
  ASSERT_GT(game, 0);
  ASSERT_EQ(kill(game, SIGSTOP), 0);
  ASSERT_TRUE(paneShows(session, "Stopped")) << paneText(session);
  session.sendKeys({"fg", "Enter"});
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) { return rows == before; }))
      << joinRows(session.capture()) << "\nwanted\n"
      << joinRows(before);
  EXPECT_EQ(inputModes(session), "-ixon-icanon-echo");
  EXPECT_EQ(screenModes(session), "mouse 00000 keypad 11 cursor 0 alternate 1");

  // A key acts at once, with no Enter and no echo.
  session.sendKeys({"Right"});
  EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return heroColumn(rows) == column + 1;
  })) << joinRows(session.capture());
  EXPECT_EQ(paneText(session).find("^["), std::string::npos) << paneText(session);
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(Signals, NoMouseOrKeypadModeOutlivesCtrlZ) {
  // On xterm-256color curses turned on the SGR mouse mode as well, and Ctrl-Z turned off only
  // the plain one: the shell then got mouse reports for input.
  for (const char* type : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(type);
    PlayFolder folder;
    Tmux session(SHELL, folder.path());
    startGameFromShell(session, std::string("env TERM=") + type + " ");
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    // The game handles no click: the mouse is the terminal's, for its selection.
    EXPECT_EQ(screenModes(session), "mouse 00000 keypad 11 cursor 0 alternate 1");
    session.sendKeys({"C-z"});
    ASSERT_TRUE(paneShows(session, "Stopped")) << paneText(session);
    EXPECT_EQ(screenModes(session), "mouse 00000 keypad 00 cursor 1 alternate 0");
    session.sendKeys({"fg", "Enter"});
    ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>&) {
      return screenModes(session) == "mouse 00000 keypad 11 cursor 0 alternate 1";
    })) << screenModes(session);
    session.sendKeys({"q"});
    expectRestoredAfter(session, "0");
    EXPECT_EQ(screenModes(session), "mouse 00000 keypad 00 cursor 1 alternate 0");
  }
}

TEST(Signals, CtrlZWithNoShellToResumeTheGameLeavesItPlaying) {
  // Under a shell without job control nothing could continue a stopped game, so the system
  // does not stop it: the game takes its screen back at once and plays on.
  PlayFolder folder;
  Tmux session(plainShell(), folder.path());
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"C-z"});
  session.sendKeys({"i"});
  EXPECT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
  EXPECT_EQ(screenModes(session), "mouse 00000 keypad 11 cursor 0 alternate 1");
  EXPECT_EQ(inputModes(session), "-ixon-icanon-echo");
  session.sendKeys({"q"});
  expectAsItWas(session, "0");
}

TEST(Signals, AGameWaitingInTheBackgroundEndsWhenToldToEnd) {
  // Started with `&`, the game stops when it comes to the terminal; `kill %1` then sends it a
  // SIGTERM and a continue. The game used to take the terminal's modes from the background
  // while its signals were held, stop again on every continue, and never end: a second later
  // it was still there, stopped, with the shell's terminal in the game's modes.
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  endInTheBackground(session, folder,
                     "stty -a > before.txt; " + std::string(WORDCATCH_BINARY) + " & ",
                     "GameManager::startUp: Stopped by signal 15\n");
}

TEST(Signals, AGameInPlaySentToTheBackgroundEndsWhenToldToEnd) {
  // Ctrl-Z in play, then bg: the game stops again on the terminal, as a job in the background
  // does. `kill %1` then sends a SIGTERM and a continue, and the game used to take the
  // terminal's modes back from the background inside the continue's treatment, with the
  // SIGTERM held: it stopped again on every continue and never ended.
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  ASSERT_NO_FATAL_FAILURE(suspendOn(session, "stty -a > before.txt; ", "p", "WELCOME"));
  endInTheBackground(session, folder, "bg; ", "GameManager::run: Stopped by signal 15\n");
}

TEST(Signals, AGameInPlaySentToTheBackgroundPlaysOnAfterFg) {
  // Ctrl-Z, bg, and the game waits, stopped, without touching the shell's terminal; fg brings
  // it back whole in its own modes, and its keys work.
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  std::vector<std::string> before;
  ASSERT_NO_FATAL_FAILURE(suspendOn(session, "", "i", "HOW TO PLAY", &before));
  std::string screen;
  ASSERT_NO_FATAL_FAILURE(
      inTheBackground(session, "bg; ", "stty -a | grep -c -w icanon; ", &screen));
  EXPECT_NE(screen.find("\n1\n"), std::string::npos) << "the shell lost its modes\n" << screen;
  session.sendKeys({"fg", "Enter"});
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return session.query("#{alternate_on}") == "1" && rows == before;
  })) << joinRows(session.capture());
  EXPECT_EQ(inputModes(session), "-ixon-icanon-echo");
  session.sendKeys({"i"});
  EXPECT_TRUE(paneShows(session, "play"));  // keys still work after the resume
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(Signals, StopsThatNeverLetGoOfTheScreenRepaintNothingWhole) {
  // A process that shares out the processor stops and continues the game many times a second.
  // Every continue cleared and repainted the whole screen (118 clears in 11.5 s), though the
  // terminal never left the game's hands; only a stop that let go of it calls for that.
  const std::string clear = "\033[H\033[J";  // how curses clears the screen on this type
  auto clears = [&](const std::string& bytes) {
    int count = 0;
    for (size_t at = bytes.find(clear); at != std::string::npos;
         at = bytes.find(clear, at + clear.size())) {
      count++;
    }
    return count;
  };
  PlayFolder folder;
  GameOnAPty game(folder.path());
  ASSERT_TRUE(game.shows("Level  0"));
  game.readFor(300);
  std::string sent;
  for (int i = 0; i < 30; i++) {
    ASSERT_EQ(kill(game.pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(kill(game.pid, SIGCONT), 0);
    sent += game.readFor(30);
  }
  sent += game.readFor(300);
  EXPECT_EQ(clears(sent), 0) << sent.size() << " bytes";
  // The game's own Ctrl-Z lets go of the screen; with no shell to stop it, it comes back at
  // once and paints the whole screen again.
  ASSERT_EQ(kill(game.pid, SIGTSTP), 0);
  EXPECT_GE(clears(game.readFor(500)), 1);
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(game.endsWithin(5000, &status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}
