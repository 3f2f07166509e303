#include "tests/support/Scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "tests/support/Fork.h"
#include "tests/support/TempFolder.h"

namespace {

// Sends the child's assertion failures up a pipe instead of printing them on its terminal.
class FailureForwarder : public testing::EmptyTestEventListener {
 public:
  explicit FailureForwarder(int pipe) : fd(pipe) {}

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) {
      return;
    }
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
};

// Runs the body in a child, in a fresh working directory, with the child's failures, a crash or
// a hang reported as failures of the calling test.
void runForked(const std::function<void()>& body, int timeout) {
  const ChildEnd end = runInChild(
      [&](int channel) {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        listeners.Append(new FailureForwarder(channel));
        const TempFolder folder("wordcatch-test");
        if (folder.path().empty() || chdir(folder.path().c_str()) != 0) {
          std::abort();
        }
        body();
        const bool failed = testing::Test::HasFailure();
        std::fflush(nullptr);
        if (chdir("/") != 0) {
          // the folder is removed all the same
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

void runIsolated(const std::function<void()>& body, int timeout) {
  runForked(body, timeout);
}
