#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/autopilot/Autopilot.h"
#include "tests/support/Files.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"
#include "tests/support/ShellSession.h"
#include "tests/support/Tmux.h"

// The limits a shell can set on the game (ulimit) do not end it: a small stack, few file
// descriptors, a file size limit.

namespace {

void* runBody(void* body) {
  (*static_cast<const std::function<void()>*>(body))();
  return nullptr;
}

// Runs the body on a thread of its own whose whole stack is `bytes`, as a program's is under
// ulimit -s, and waits for it; returns whether the thread could be made. Running past the end
// of that stack kills the process with SIGSEGV.
bool onAStackOf(size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  const bool made =
      pthread_create(&thread, &attributes, runBody, const_cast<std::function<void()>*>(&body)) == 0;
  pthread_attr_destroy(&attributes);
  if (made) {
    pthread_join(thread, nullptr);
  }
  return made;
}

bool exists(const std::string& path) {
  struct stat entry {};
  return lstat(path.c_str(), &entry) == 0;
}

// Plays level 1 a little from the start screen, gives up and quits, as a player would.
void playLevelOneAndQuit(Tmux& session) {
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  session.sendKeys({"Right", "Right", "Up", "Left", "Down"});
  EXPECT_TRUE(paneShows(session, "Level  1")) << paneText(session);
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "play", 10000)) << paneText(session);
  session.sendKeys({"q"});
}

}  // namespace

// Every list of objects held its 5,000 pointers in itself and the engine passes lists by value,
// so a frame of the world's update alone held about 80 KB of stack: under ulimit -s 160 the game
// crashed entering the skull boss's level. The whole game, the autopilot and the test's terminal
// emulator included, now plays every level on a stack of 160 KB, well inside the 256 KB a
// player's limit may leave it; the game itself needs about a hundred KB of it, nearly all while
// curses starts.
TEST(ResourceLimits, EveryLevelPlaysOnASmallStack) {
  runScenario(
      [](Terminal& terminal) {
        AutopilotOutcome outcome;
        ASSERT_TRUE(onAStackOf(size_t{160} * 1024, [&] {
          AutopilotOptions options;
          options.seed = 1;
          options.frameBudget = 36000;
          options.seconds = 200;
          outcome = playWithAutopilot(terminal, options);
        }));
        EXPECT_TRUE(outcome.won) << outcome.lastSeen;
        for (int level = 2; level <= 11; level++) {
          EXPECT_NE(std::find(outcome.levels.begin(), outcome.levels.end(), level),
                    outcome.levels.end())
              << "level " << level << " was not played";
        }
      },
      ScenarioOptions{80, 24, 240});
}

// The built game, its main thread held to 256 KB as the shell sets it, plays and leaves the
// terminal as it was.
TEST(ResourceLimits, TheGamePlaysUnderAStackLimitOf256KiB) {
  PlayFolder folder;
  Tmux session(plainShell("ulimit -s 256; "), folder.path());
  playLevelOneAndQuit(session);
  expectAsItWas(session, "0");
}

// With ulimit -n 5 or 4 the log took the last descriptors, curses could not start, and the game
// slept on a blank screen, echoing what was typed, until Ctrl-C. The log never takes the last
// descriptor: with one descriptor beyond the three standard ones (the fewest with which the
// program loads at all) the game plays without its log, with two it keeps it.
TEST(ResourceLimits, FewFileDescriptorsLeaveTheGamePlayable) {
#ifdef WORDCATCH_UNDER_ASAN
  GTEST_SKIP() << "the sanitizers open descriptors of their own (a pipe to test memory before "
                  "they read it) and report false faults without them";
#endif
  struct Case {
    int descriptors;
    bool logged;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE("ulimit -n " + std::to_string(c.descriptors));
    PlayFolder folder;
    Tmux session(plainShell("ulimit -n " + std::to_string(c.descriptors) + "; "), folder.path());
    playLevelOneAndQuit(session);
    expectAsItWas(session, "0");
    const std::string log = readFile(folder.path() + "/log.txt");
    EXPECT_EQ(exists(folder.path() + "/log.txt"), c.logged);
    if (c.logged) {
      EXPECT_NE(log.find("GameManager::run: Game loop ends"), std::string::npos) << log;
    }
  }
}

TEST(ResourceLimits, AFullLogDoesNotEndTheGame) {
  // A file size limit used to end the game with its signal once the log reached it.
  PlayFolder folder;
  Tmux session(plainShell("ulimit -f 8; "), folder.path());  // 8 blocks of 512 bytes
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  const std::string log = folder.path() + "/log.txt";
  EXPECT_TRUE(session.waitFor(
      [&](const std::vector<std::string>&) { return readFile(log).size() >= 4096; }, 10000));
  EXPECT_EQ(readFile(log).size(), 4096u);
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
  session.sendKeys({"q"});
  expectAsItWas(session, "0");
}
