#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/Elapsed.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/ShellSession.h"
#include "tests/support/Tmux.h"

// Keys that come faster than the game reads them, and keys a terminal could take for its own:
// the game answers the ones that matter at once.

TEST(InputFlood, QActsSoonAfterAFloodOfInput) {
  struct Case {
    const char* what;
    bool inPlay;
    bool paste;      // 100 KB pasted, or 1,000 arrows typed ahead
    const char* ok;  // what the screen shows once q has acted
    int deadlineMs;  // generous: the figures printed are what counts
  };
  const Case cases[] = {
      // q in play gives up: the game over picture comes.
      {"1,000 arrows in play", true, false, "reached checkpoints are kept", 3000},
      {"100 KB pasted in play", true, true, "reached checkpoints are kept", 10000},
      // q at the start screen quits.
      {"100 KB pasted at the start screen", false, true, "\nstatus=0", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayFolder folder;
    Tmux session(plainShell(), folder.path());
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    if (c.inPlay) {
      session.sendKeys({"p"});
      ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
    }
    const auto start = std::chrono::steady_clock::now();
    if (c.paste) {
      // Letters that mean nothing to the game, so only q acts.
      session.paste(std::string(102400, 'x'));
      session.sendKeys({"q"});
    } else {
      std::vector<std::string> keys(1000, "Up");
      keys.push_back("q");
      session.sendKeys(keys);
    }
    EXPECT_TRUE(paneShows(session, c.ok, c.deadlineMs)) << paneText(session);
    const long took = millisecondsSince(start);
    std::cout << "q acted " << took << " ms after " << c.what << "\n";
    RecordProperty(std::string("ms after ") + c.what, static_cast<int>(took));
    if (c.inPlay) {
      ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
      session.sendKeys({"q"});
    }
    expectAsItWas(session, "0");
  }
}

// q on the start screen quits even when a burst of other keys comes right behind it, all
// read in the same frame: the keys after it must not push it out of the game's short queue.
TEST(InputFlood, QFollowedAtOnceByOtherKeysStillQuits) {
  struct Case {
    const char* what;
    bool paste;  // q and 100 KB pasted at once, or q and 1,000 arrows typed ahead
  };
  const Case cases[] = {{"q, then 1,000 arrows", false}, {"q, then 100 KB pasted", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayFolder folder;
    Tmux session(plainShell(), folder.path());
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    if (c.paste) {
      session.paste("q" + std::string(102400, 'x'));
    } else {
      std::vector<std::string> keys(1001, "Up");
      keys[0] = "q";
      session.sendKeys(keys);
    }
    // The keys that come after the game has gone are echoed by the terminal, even on the
    // status's own line.
    EXPECT_TRUE(paneShows(session, "status=0\n", 10000)) << paneText(session);
    expectAsItWas(session, "0");
  }
}

TEST(InputFlood, CtrlCWorksAfterAPaste) {
  // A paste used to fill the terminal's input for an hour, so that not even Ctrl-C got in.
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  const auto start = std::chrono::steady_clock::now();
  session.paste(std::string(102400, 'x'));
  session.sendKeys({"C-c"});
  expectRestoredAfter(session, "130");
  std::cout << "Ctrl-C acted within " << millisecondsSince(start) << " ms after the paste\n";
}

TEST(InputFlood, CtrlSIsAnOrdinaryKey) {
  // With flow control on, Ctrl-S stopped the output and the game with it, q and all.
  PlayFolder folder;
  Tmux session(plainShell(), folder.path());
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"C-s", "i"});
  EXPECT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
  session.sendKeys({"C-q", "q"});
  expectAsItWas(session, "0");
  EXPECT_NE(between("\n" + paneText(session), "", "----").find(" ixon"), std::string::npos)
      << "flow control was on before the game";
}

TEST(InputFlood, EscapeDoesNotStallTheKeysAfterIt) {
  PlayFolder folder;
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  // Curses waits a while after Esc for the rest of a key sequence; the game keeps that wait
  // short, so the i typed right after it shows the instructions long before a second.
  session.sendKeys({"Escape", "i"});
  EXPECT_TRUE(paneShows(session, "HOW TO PLAY", 700)) << paneText(session);
}

// Under TERM=screen or tmux-256color, whose descriptions name no keypad keys, keypad 1 on the
// title ended the game: the keypad's application mode sends ESC O q, and the q was read as q.
// Keypad 0 (ESC O p) would have started a game the same way. Neither does anything now.
TEST(InputFlood, KeypadKeysTheTerminalDescriptionDoesNotNameDoNothing) {
  for (const char* type : {"screen", "tmux-256color"}) {
    SCOPED_TRACE(type);
    PlayFolder folder;
    Tmux session(plainShell(std::string("export TERM=") + type + "; "), folder.path());
    ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
    session.sendKeys({"KP1", "KP0", "KP1", "KP0"});
    usleep(700000);
    EXPECT_FALSE(session.exited());
    const std::string screen = paneText(session);
    EXPECT_NE(screen.find("p  play      i  instructions      q  quit"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("WELCOME"), std::string::npos) << screen;
    session.sendKeys({"i"});
    EXPECT_TRUE(paneShows(session, "HOW TO PLAY")) << paneText(session);
    session.sendKeys({"q"});
    expectAsItWas(session, "0");
  }
}
