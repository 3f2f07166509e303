#include "engine/TerminalGuard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/GraphicsManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"

namespace {

// The test terminal's way into and out of the alternate screen.
const char ENTER_ALTERNATE_SCREEN[] = "\033[?1049h";
const char LEAVE_ALTERNATE_SCREEN[] = "\033[?1049l";

// How deep the overflowing recursion may go: never reached, but the compiler cannot know.
volatile int depthLimit = 1 << 30;

int overflow(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return depth < depthLimit ? overflow(depth + 1) + frame[0] : frame[0];
}

void writeToTerminal(const std::string& bytes) {
  ASSERT_EQ(::write(STDOUT_FILENO, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

}  // namespace

TEST(TerminalGuard, EachHandlerBlocksTheOtherSignalsAndTheCrashesHaveAStackOfTheirOwn) {
  // The handlers once ran with nothing blocked: a second signal could interrupt one while it
  // restored the terminal and leave the terminal's output non-blocking for the shell.
  runIsolated([] {
    TerminalGuard::catchSignals();
    enum Kind { CAUGHT, CRASH, IGNORED };
    struct Case {
      int signal;
      Kind kind;
    };
    std::vector<Case> cases = {
        {SIGINT, CAUGHT},  {SIGTERM, CAUGHT},  {SIGHUP, CAUGHT},   {SIGQUIT, CAUGHT},
        {SIGUSR1, CAUGHT}, {SIGUSR2, CAUGHT},  {SIGALRM, CAUGHT},  {SIGVTALRM, CAUGHT},
        {SIGPROF, CAUGHT}, {SIGXCPU, CAUGHT},  {SIGIO, CAUGHT},    {SIGTSTP, CAUGHT},
        {SIGCONT, CAUGHT}, {SIGWINCH, CAUGHT}, {SIGSEGV, CRASH},   {SIGBUS, CRASH},
        {SIGFPE, CRASH},   {SIGILL, CRASH},    {SIGABRT, CRASH},   {SIGTRAP, CRASH},
        {SIGSYS, CRASH},   {SIGPIPE, IGNORED}, {SIGXFSZ, IGNORED},
    };
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; signal++) {
      cases.push_back({signal, CAUGHT});
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(strsignal(c.signal));
      struct sigaction now {};
      ASSERT_EQ(sigaction(c.signal, nullptr, &now), 0);
      if (c.kind == IGNORED) {
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        continue;
      }
      EXPECT_NE(now.sa_handler, SIG_DFL);
      EXPECT_NE(now.sa_handler, SIG_IGN);
      EXPECT_EQ((now.sa_flags & SA_ONSTACK) != 0, c.kind == CRASH);
      int unblocked = 0;
      for (const Case& other : cases) {
        if (other.kind != IGNORED && sigismember(&now.sa_mask, other.signal) != 1) {
          unblocked++;
        }
      }
      EXPECT_EQ(unblocked, 0);
    }
    stack_t stack{};
    ASSERT_EQ(sigaltstack(nullptr, &stack), 0);
    EXPECT_EQ(stack.ss_flags & SS_DISABLE, 0);
    EXPECT_GE(stack.ss_size, 16384u);
  });
}

TEST(TerminalGuard, AStackOverflowStillRestoresTheTerminal) {
  // A stack overflow left the alternate screen up and the terminal raw: the crash handler had
  // no stack left to run on.
  runScenario([](Terminal& terminal) {
    startGame();
    runFrames(1);
    terminal.sync();
    ASSERT_FALSE(terminal.cursorVisible());
    const pid_t child = fork();
    if (child == 0) {
      const rlim_t bytes = 256 * 1024UL;
      rlimit small{bytes, bytes};
      setrlimit(RLIMIT_STACK, &small);
      _exit(overflow(0));
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
#ifdef WORDCATCH_UNDER_ASAN
    // The sanitizer reports the overflow itself, once the terminal is restored.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
#else
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
#endif
    const std::string sent = terminal.sync();
    EXPECT_NE(sent.find(LEAVE_ALTERNATE_SCREEN), std::string::npos);
    EXPECT_TRUE(terminal.cursorVisible());
    termios modes{};
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &modes), 0);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
  });
}

TEST(TerminalGuard, AContinueBringsBackTheGamesModesItsScreenAndTheWholePicture) {
  // Stopped from outside, the game came back in the modes and on the screen the shell had left
  // it, and showed the shell's words until something else repainted.
  runScenario([](Terminal& terminal) {
    startGame();
    GraphicsManager& graphics = GraphicsManager::getInstance();
    graphics.drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, COLOR_WHITE_ON_BLACK);
    runFrames(1);
    terminal.sync();
    ASSERT_EQ(terminal.row(4).substr(10, 5), "hello");

    // What a shell does while the game is stopped: its words on the game's screen, its own
    // screen and cursor, line input, echo and flow control.
    writeToTerminal(std::string("\033[5;11HStopped") + LEAVE_ALTERNATE_SCREEN + "\033[?25h");
    termios modes{};
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &modes), 0);
    modes.c_lflag |= ICANON | ECHO;
    modes.c_iflag |= IXON;
    ASSERT_EQ(tcsetattr(STDIN_FILENO, TCSANOW, &modes), 0);
    terminal.sync();
    ASSERT_TRUE(terminal.cursorVisible());

    ASSERT_EQ(raise(SIGCONT), 0);
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &modes), 0);
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(modes.c_iflag & IXON, 0u);
    const std::string sent = terminal.sync();
    EXPECT_NE(sent.find(ENTER_ALTERNATE_SCREEN), std::string::npos);
    EXPECT_FALSE(terminal.cursorVisible());
    // The same picture again, which would cost nothing on the screen it is on, goes out whole.
    graphics.drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, COLOR_WHITE_ON_BLACK);
    runFrames(1);
    terminal.sync();
    EXPECT_EQ(terminal.row(4).substr(9, 7), " hello ");
  });
}
