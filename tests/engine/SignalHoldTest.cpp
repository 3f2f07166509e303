#include "engine/SignalHold.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

namespace {

sigset_t currentMask() {
  sigset_t mask;
  sigemptyset(&mask);
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return mask;
}

// The signals of the mask, by number, to compare and to show.
std::string listed(const sigset_t& mask) {
  std::string signals;
  for (int signal = 1; signal < NSIG; signal++) {
    if (sigismember(&mask, signal) == 1) {
      signals += std::to_string(signal) + " ";
    }
  }
  return signals;
}

// Whatever it finds, the test leaves the process's mask as it was.
class SignalHoldTest : public ::testing::Test {
 protected:
  void SetUp() override { original = currentMask(); }
  void TearDown() override { sigprocmask(SIG_SETMASK, &original, nullptr); }

  // Every held signal is blocked, and no fault that was not blocked before.
  static void expectHeld(const sigset_t& before, const std::string& where) {
    const sigset_t mask = currentMask();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGCONT, SIGTSTP, SIGWINCH,
                             SIGCHLD, SIGALRM}) {
      EXPECT_EQ(sigismember(&mask, signal), 1) << where << ": signal " << signal;
    }
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      EXPECT_EQ(sigismember(&mask, fault), sigismember(&before, fault))
          << where << ": fault " << fault;
    }
  }

  sigset_t original{};
};

TEST_F(SignalHoldTest, ReleasingTheLastHoldPutsBackTheMaskExactlyAsItWas) {
  // The mask before the first hold: empty, or with signals of its own blocked, which the hold
  // blocks too and must leave blocked (merely unblocking what it blocked would lose them).
  const std::vector<std::vector<int>> startMasks = {
      {}, {SIGUSR1}, {SIGINT, SIGTERM, SIGWINCH}, {SIGCHLD, SIGSEGV}};
  for (const std::vector<int>& start : startMasks) {
    for (int depth = 1; depth <= 4; depth++) {
      sigset_t wanted;
      sigemptyset(&wanted);
      for (const int signal : start) {
        sigaddset(&wanted, signal);
      }
      sigprocmask(SIG_SETMASK, &wanted, nullptr);
      wanted = currentMask();
      const std::string trace = "before: " + listed(wanted) + "depth " + std::to_string(depth);
      SCOPED_TRACE(trace);
      std::vector<std::unique_ptr<SignalHold>> holds;
      for (int level = 1; level <= depth; level++) {
        holds.push_back(std::make_unique<SignalHold>());
        expectHeld(wanted, "taken to depth " + std::to_string(level));
      }
      // Inner holds released: the outer ones still hold everything.
      while (holds.size() > 1) {
        holds.pop_back();
        expectHeld(wanted, "released to depth " + std::to_string(holds.size()));
      }
      holds.pop_back();
      EXPECT_EQ(listed(currentMask()), listed(wanted));
    }
  }
}

}  // namespace
