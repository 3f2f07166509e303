#include "bench/Harness.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

void writeAll(int fd, const std::string& text) {
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t done = write(fd, bytes, left);
    if (done <= 0) {
      return;
    }
    bytes += done;
    left -= static_cast<size_t>(done);
  }
}

}  // namespace

std::string sourceDir() {
  return WORDCATCH_SOURCE_DIR;
}

std::string binaryDir() {
  return WORDCATCH_BENCH_DIR;
}

std::string gameFolder() {
  char dir[] = "/tmp/wordcatch-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    return "";
  }
  std::string folder = dir;
  if (symlink((sourceDir() + "/sprites").c_str(), (folder + "/sprites").c_str()) != 0) {
    return "";
  }
  return folder;
}

Figures inChild(const std::function<void(Figures&)>& body, int timeout) {
  int channel[2];
  if (pipe(channel) != 0) {
    return {};
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    return {};
  }
  if (pid == 0) {
    close(channel[0]);
    const std::string folder = gameFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0) {
      _exit(2);
    }
    Figures figures;
    body(figures);
    std::ostringstream text;
    text.precision(17);
    for (const auto& figure : figures) {
      text << figure.first << ' ' << figure.second << '\n';
    }
    writeAll(channel[1], text.str());
    close(channel[1]);
    std::system(("rm -rf '" + folder + "'").c_str());
    // The managers' destructors and curses have nothing left to do for a measurement.
    _exit(0);
  }
  close(channel[1]);
  std::string text;
  char chunk[4096];
  const double deadline = wallMicros() + timeout * 1e6;
  for (;;) {
    pollfd ready{channel[0], POLLIN, 0};
    const int left = static_cast<int>((deadline - wallMicros()) / 1000);
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&ready, 1, left) <= 0) {
      continue;
    }
    const ssize_t got = read(channel[0], chunk, sizeof chunk);
    if (got <= 0) {
      break;
    }
    text.append(chunk, static_cast<size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Figures figures;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return figures;
  }
  std::istringstream lines(text);
  std::string name;
  double value = 0;
  while (lines >> name >> value) {
    figures[name] = value;
  }
  return figures;
}

long statusKib(int pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
    }
  }
  return -1;
}

double wallMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
