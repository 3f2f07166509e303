/*
 * Forks a child to run the body and collects what it writes through a pipe, until the pipe ends or
 * the deadline passes. The child is then reaped, so the status is its final one.
 */
#include "tests/support/Fork.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

ChildEnd runInChild(const std::function<int(int)>& body, int timeout) {
  ChildEnd end;
  int channel[2];
  if (pipe(channel) != 0) {
    return end;
  }
  // Text still buffered would be copied into the child by fork and written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(channel[0]);
    close(channel[1]);
    return end;
  }
  if (pid == 0) {
    close(channel[0]);
    const int code = body(channel[1]);
    std::fflush(nullptr);
    _exit(code);
  }

  end.started = true;
  // While the parent held a write end, read would never report the end of the output.
  close(channel[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      end.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the time left is worked out anew.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      continue;
    }
    char chunk[4096];
    const ssize_t got = read(channel[0], chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    end.output.append(chunk, static_cast<size_t>(got));
  }
  close(channel[0]);
  waitpid(pid, &end.status, 0);
  return end;
}
