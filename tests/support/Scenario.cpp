#include "tests/support/Scenario.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/GameManager.h"
#include "game.h"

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

std::string makeWorkDir() {
  char dir[] = "/tmp/wordcatch-test-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return dir;
}

void runForked(const std::function<void(int)>& child, int timeout) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(channel[0]);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new FailureForwarder(channel[1]));
    const std::string dir = makeWorkDir();
    if (chdir(dir.c_str()) != 0) {
      std::abort();
    }
    child(channel[1]);
    const bool failed = testing::Test::HasFailure();
    std::fflush(nullptr);
    if (chdir("/") == 0) {
      std::string cleanup = "rm -rf '" + dir + "'";
      if (std::system(cleanup.c_str()) != 0) {
        // a leftover folder in /tmp is harmless
      }
    }
    _exit(failed ? 1 : 0);
  }

  close(channel[1]);
  std::string messages;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
  bool hung = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    char chunk[4096];
    const ssize_t got = read(channel[0], chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    messages.append(chunk, static_cast<size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!messages.empty()) {
    ADD_FAILURE() << "in the scenario's process:\n" << messages;
  }
  if (hung) {
    ADD_FAILURE() << "the scenario did not finish within " << timeout << " s";
  } else if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the scenario's process died of signal " << WTERMSIG(status) << " ("
                  << strsignal(WTERMSIG(status)) << ")";
  } else if (WEXITSTATUS(status) != 0 && messages.empty()) {
    ADD_FAILURE() << "the scenario's process exited with status " << WEXITSTATUS(status);
  }
}

}  // namespace

void runScenario(const std::function<void(Terminal&)>& body, ScenarioOptions options) {
  runForked(
      [&](int) {
        Terminal terminal(options.columns, options.rows);
        terminal.attach();
        body(terminal);
      },
      options.timeout);
}

void runIsolated(const std::function<void()>& body, int timeout) {
  runForked([&](int) { body(); }, timeout);
}

std::string sourceDir() {
  return WORDCATCH_SOURCE_DIR;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string lfOnly(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); i++) {
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      text += bytes[i];
    }
  }
  return text;
}

void startGame(long seed) {
  GameManager::getInstance().startUp(true, seed);
}

void loadGameSprites() {
  if (symlink((sourceDir() + "/sprites").c_str(), "sprites") != 0) {
    ADD_FAILURE() << "cannot link the sprites folder";
  }
  loadResources();
}

void runFrames(int frames) {
  for (int i = 0; i < frames; i++) {
    GameManager::getInstance().runFrame();
  }
}
