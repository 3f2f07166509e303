/*
 * Forks the game onto the slave side of a pseudo-terminal and drives it from the master side. What
 * the game writes gathers in one buffer that shows() and readFor() both extend, so text read
 * earlier still counts for a later shows(). The game moves on only while its output is read, which
 * fillUp() uses by not reading. The wait status can be collected once, by endsWithin() or else by
 * the destructor.
 */
#include "tests/support/GameOnAPty.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/Elapsed.h"

GameOnAPty::GameOnAPty(const std::string& directory) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 24;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty";
    return;
  }
  pid = fork();
  if (pid == 0) {
    // The new session has no controlling terminal, and copying a slave that is already open does
    // not give it one.
    setsid();
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(master);
    close(slave);
    if (chdir(directory.c_str()) == 0) {
      setenv("TERM", "screen-256color", 1);
      execl(WORDCATCH_BINARY, WORDCATCH_BINARY, static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  // With the parent's copy left open, reading the master would not fail once the game has ended.
  close(slave);
}

GameOnAPty::~GameOnAPty() {
  closeTerminal();
  // A 0 means the child still runs; had it ended, this call has already reaped it.
  if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

bool GameOnAPty::shows(const std::string& wanted) {
  const auto start = std::chrono::steady_clock::now();
  while (shown.find(wanted) == std::string::npos && millisecondsSince(start) < 10000) {
    pollfd ready{master, POLLIN, 0};
    char chunk[4096];
    if (poll(&ready, 1, 100) > 0) {
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got <= 0) {
        break;
      }
      shown.append(chunk, static_cast<size_t>(got));
    }
  }
  return shown.find(wanted) != std::string::npos;
}

std::string GameOnAPty::readFor(int milliseconds) {
  const size_t from = shown.size();
  const auto start = std::chrono::steady_clock::now();
  while (millisecondsSince(start) < milliseconds) {
    pollfd ready{master, POLLIN, 0};
    char chunk[4096];
    if (poll(&ready, 1, 20) > 0) {
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got <= 0) {
        break;
      }
      shown.append(chunk, static_cast<size_t>(got));
    }
  }
  return shown.substr(from);
}

void GameOnAPty::fillUp() {
  for (int i = 0; i < 200 && !blockedInWrite(); i++) {
    winsize size{};
    size.ws_col = 80;
    // The rows go 24, 25, 24 and so on, so each pass is a real change of size.
    size.ws_row = static_cast<unsigned short>(24 + i % 2);
    ioctl(master, TIOCSWINSZ, &size);
    kill(pid, SIGWINCH);  // which a terminal sends only to the programs it controls
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(blockedInWrite());
}

void GameOnAPty::closeTerminal() {
  if (master >= 0) {
    close(master);
    master = -1;
  }
}

bool GameOnAPty::endsWithin(int milliseconds, int* status) {
  const auto start = std::chrono::steady_clock::now();
  while (millisecondsSince(start) < milliseconds) {
    if (waitpid(pid, status, WNOHANG) == pid) {
      // Forgets the reaped child, so that the destructor neither waits for nor kills a process
      // number that may be in use again.
      pid = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool GameOnAPty::blockedInWrite() {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  int number = -1;
  // The file begins with a number only while the process is blocked; for a running one it holds a
  // word, the extraction fails and the answer is false.
  return static_cast<bool>(syscall >> number) && number == SYS_write;
}
