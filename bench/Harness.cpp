/*
 * Runs each measurement in a forked child and brings its figures back as text, one name and value
 * a line, which the parent parses into a new map. Since the body runs in another process, changes
 * it makes to captured variables never reach the caller; only the figures do. The clock helpers
 * all return microseconds, so two readings of the same clock can be subtracted directly, and the
 * paced loop builds its processor time that way.
 */
#include "bench/Harness.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "tests/support/Fork.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Terminal.h"

namespace {

// A write may take only part of the text, so the loop goes on from the first byte not yet taken
// and gives up at the first error or zero result.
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

Figures inChild(const std::function<void(Figures&)>& body, int timeout) {
  const ChildEnd end = runInChild(
      [&](int channel) {
        const TempFolder folder("wordcatch-bench");
        if (folder.path().empty() ||
            symlink((sourceDir() + "/sprites").c_str(), (folder.path() + "/sprites").c_str()) !=
                0 ||
            chdir(folder.path().c_str()) != 0) {
          return 2;
        }
        Figures figures;
        body(figures);
        std::ostringstream text;
        // Seventeen significant digits bring any finite double back unchanged; the default six
        // would turn 1234567 into 1.23457e+06.
        text.precision(17);
        for (const auto& figure : figures) {
          text << figure.first << ' ' << figure.second << '\n';
        }
        writeAll(channel, text.str());
        // The managers' destructors and curses have nothing left to do for a measurement.
        return 0;
      },
      timeout);
  Figures figures;
  // The exit status is read only for a child that started and did not hang. Output from a failed
  // child is dropped whole, so callers see an empty map, not half a set of figures.
  if (!end.started || end.hung || !WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
    return figures;
  }
  std::istringstream lines(end.output);
  std::string name;
  double value = 0;
  // Extraction splits at whitespace, so a figure's name must not contain any: "a b 1" would fail
  // at "b" and end the reading there.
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
    // The colon must follow at once, so "VmH" does not match "VmHWM:". From "VmHWM:   5120 kB"
    // strtol skips the blanks and stops before the unit, giving 5120.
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

double threadRusageMicros() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

bool startGameTerminal(Terminal& terminal) {
  terminal.attach();
  terminal.discardOutput();
  LogManager::getInstance().startUp(true);
  // The input manager is started only once the graphics manager has returned 0.
  return GraphicsManager::getInstance().startUp() == 0 &&
         InputManager::getInstance().startUp() == 0;
}

void pacedPasses(Figures& figures, int warmUp, int passes,
                 const std::function<void(int pass)>& pass) {
  double start = 0;
  Clock clock;
  for (int number = 0; number < warmUp + passes; number++) {
    // Reading the clock here keeps the warm-up out of the figure; `passes` must be above 0, as it
    // is the divisor below.
    if (number == warmUp) {
      start = threadRusageMicros();
    }
    clock.delta();
    pass(number);
    // A pass that took 12 ms sleeps 21 ms; one that took 33 ms or more goes straight on to the
    // next.
    const long rest = 33 - clock.split();
    if (rest > 0) {
      usleep(static_cast<useconds_t>(rest * 1000));
    }
  }
  figures["cpu_us_per_pass"] = (threadRusageMicros() - start) / passes;
  figures["passes"] = passes;
}
