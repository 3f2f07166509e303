#include "tests/support/Scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/Console.h"
#include "tests/support/Fork.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempFolder.h"

#ifdef WORDCATCH_UNDER_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The scenario's process ends with _exit, which skips the leak sanitizer's own check at exit:
// it is run here instead, with its report sent up the pipe. Returns whether memory leaked.
bool leaked(int channel) {
#ifdef WORDCATCH_UNDER_ASAN
  // The log may have taken standard error over, and the report goes to standard error.
  if (dup2(channel, STDERR_FILENO) < 0) {
    return true;
  }
  if (__lsan_do_recoverable_leak_check() != 0) {
    const char note[] = "memory leaked in the scenario's process (the report is above)\n";
    if (write(channel, note, sizeof note - 1) < 0) {
      // the report above says it all the same
    }
    return true;
  }
#else
  (void)channel;
#endif
  return false;
}

// Sends the child's assertion failures up a pipe instead of printing them on its terminal.
class FailureForwarder : public testing::EmptyTestEventListener {
 public:
  explicit FailureForwarder(int pipe) : fd(pipe) {}

  // Whether the child failed. The test's own record would not do: the child inherits the
  // failures of the scenarios the calling test ran before it.
  bool anyFailed() const { return failures > 0; }

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) {
      return;
    }
    failures++;
    std::ostringstream text;
    text << (result.file_name() ? result.file_name() : "?") << ":" << result.line_number() << ": "
         << result.summary() << "\n";
    const std::string message = text.str();
    size_t done = 0;
    while (done < message.size()) {
      const ssize_t wrote = write(fd, message.data() + done, message.size() - done);
      if (wrote <= 0) {
        return;
      }
      done += static_cast<size_t>(wrote);
    }
  }

 private:
  int fd;
  int failures = 0;
};

// Runs the body in a child, in a fresh working directory, with the child's failures, a crash or
// a hang reported as failures of the calling test.
void runForked(const std::function<void()>& body, int timeout) {
  const ChildEnd end = runInChild(
      [&](int channel) {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        FailureForwarder* forwarder = new FailureForwarder(channel);  // the listeners own it
        listeners.Append(forwarder);
        bool failed = false;
        {
          const TempFolder folder("wordcatch-test");
          if (folder.path().empty() || chdir(folder.path().c_str()) != 0) {
            std::abort();
          }
          body();
          failed = forwarder->anyFailed();
          std::fflush(nullptr);
          if (chdir("/") != 0) {
            // the folder is removed all the same
          }
        }
        // After the body's own objects and the folder are gone, so that only what nothing
        // holds any more counts.
        if (leaked(channel)) {
          failed = true;
        }
        return failed ? 1 : 0;
      },
      timeout);
  ASSERT_TRUE(end.started) << "cannot start the scenario's process";
  if (!end.output.empty()) {
    ADD_FAILURE() << "in the scenario's process:\n" << end.output;
  }
  if (end.hung) {
    ADD_FAILURE() << "the scenario did not finish within " << timeout << " s";
  } else if (WIFSIGNALED(end.status)) {
    ADD_FAILURE() << "the scenario's process died of signal " << WTERMSIG(end.status) << " ("
                  << strsignal(WTERMSIG(end.status)) << ")";
  } else if (WEXITSTATUS(end.status) != 0 && end.output.empty()) {
    ADD_FAILURE() << "the scenario's process exited with status " << WEXITSTATUS(end.status);
  }
}

}  // namespace

void runScenario(const std::function<void(Terminal&)>& body, ScenarioOptions options) {
  runForked(
      [&] {
        Terminal terminal(options.columns, options.rows);
        terminal.attach();
        body(terminal);
      },
      options.timeout);
}

void runInMemory(const std::function<void(MemoryConsole&)>& body, ScenarioOptions options) {
  runForked(
      [&] {
        MemoryConsole console(options.columns, options.rows);
        Console::use(&console);
        body(console);
        Console::use(nullptr);
      },
      options.timeout);
}

void runIsolated(const std::function<void()>& body, int timeout) {
  runForked(body, timeout);
}
