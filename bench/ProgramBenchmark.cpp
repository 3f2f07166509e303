// The game as a program: the real paced loop's processor time and frame period, its resident
// memory while playing, and the time from exec to its first frame on screen.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/Measures.h"
#include "bench/Play.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/Object.h"
#include "tests/support/Terminal.h"

namespace {

struct Pace {
  double cpuStart = 0;
  double cpuEnd = 0;
  std::vector<double> stamps;  // wall clock at each measured step, in microseconds
};

// Notes the wall clock and the loop thread's processor time at every step, and ends the game
// after the frames it was asked for. The world deletes it at shut-down; the figures stay in
// `pace`.
class Pacer : public Object {
 public:
  Pacer(int warmUpFrames, int measuredFrames, Pace* into)
      : warmUp(warmUpFrames), frames(measuredFrames), steps(0), pace(into) {
    setType("Pacer");
    setSolidness(NOT_SOLID);
    registerInterest(STEP_EVENT);
    pace->stamps.reserve(static_cast<size_t>(frames) + 1);
  }

  int eventHandler(Event* event) override {
    if (event->getType() != STEP_EVENT) {
      return 0;
    }
    steps++;
    if (steps == warmUp) {
      pace->cpuStart = threadRusageMicros();
    }
    if (steps >= warmUp) {
      pace->stamps.push_back(wallMicros());
    }
    if (steps == warmUp + frames) {
      pace->cpuEnd = threadRusageMicros();
      GameManager::getInstance().setGameOver(true);
    }
    return 1;
  }

 private:
  const int warmUp;
  const int frames;
  int steps;
  Pace* pace;
};

double median(std::vector<double> values) {
  if (values.empty()) {
    return -1;
  }
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

Figures pacedLoop(int level, bool lastPhase) {
  return inChild([=](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    if (level == 0) {
      playStartScreen();
    } else {
      playLevel(level, lastPhase);
    }
    Pace pace;
    new Pacer(30, 300, &pace);
    GameManager::getInstance().run(33);
    const std::vector<double>& stamps = pace.stamps;
    const double cpu = pace.cpuEnd - pace.cpuStart;

    std::vector<double> periods;
    for (size_t i = 1; i < stamps.size(); i++) {
      periods.push_back((stamps[i] - stamps[i - 1]) / 1000.0);
    }
    if (periods.empty()) {
      return;
    }
    double sum = 0;
    for (double period : periods) {
      sum += period;
    }
    const double mean = sum / static_cast<double>(periods.size());
    double squares = 0;
    for (double period : periods) {
      squares += (period - mean) * (period - mean);
    }
    figures["frames"] = static_cast<double>(periods.size());
    figures["cpu_us_per_frame"] = cpu / static_cast<double>(periods.size());
    figures["period_mean_ms"] = mean;
    figures["period_sd_ms"] = std::sqrt(squares / static_cast<double>(periods.size()));
    figures["period_min_ms"] = *std::min_element(periods.begin(), periods.end());
    figures["period_max_ms"] = *std::max_element(periods.begin(), periods.end());
  });
}

Figures residentMemory(const std::string& program, const std::vector<std::string>& arguments) {
  return inChild([=](Figures& figures) {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) {
      return;
    }
    Terminal terminal;
    const pid_t pid = terminal.spawn(program, arguments, here);
    if (pid < 0) {
      return;
    }
    // A few seconds of play: about a hundred frames.
    usleep(3500000);
    figures["hwm_kib"] = static_cast<double>(statusKib(pid, "VmHWM"));
    figures["rss_kib"] = static_cast<double>(statusKib(pid, "VmRSS"));
    figures["bytes_written"] = static_cast<double>(terminal.bytesWritten());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  });
}

Figures startUp(const std::string& program) {
  return inChild([=](Figures& figures) {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) {
      return;
    }
    // The start screen's first frame: the title picture's top edge and the level display.
    const std::vector<std::string> firstFrame = {"+-----*-----*-----*", "Level"};
    std::vector<double> times;
    for (int run = 0; run < 15; run++) {
      Terminal terminal;
      const double start = wallMicros();
      const pid_t pid = terminal.spawn(program, {}, here);
      if (pid < 0) {
        return;
      }
      const bool shown = terminal.waitForScreen(firstFrame, 5000);
      const double end = wallMicros();
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      if (!shown) {
        return;
      }
      times.push_back((end - start) / 1000.0);
    }
    figures["median_ms"] = median(times);
    figures["max_ms"] = *std::max_element(times.begin(), times.end());
    figures["min_ms"] = *std::min_element(times.begin(), times.end());
  });
}
