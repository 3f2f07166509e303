// The yardstick for the paced loop's processor time: a bare 30 Hz loop on the game's terminal,
// set up as the game sets it up, that, each pass, reads one key, sends a screen that never
// changes and sleeps out the rest of the 33 ms, exactly as the game loop paces itself. Whatever
// the game costs above this is the game's own work.

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "bench/Measures.h"
#include "engine/Clock.h"
#include "engine/Console.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "tests/support/Terminal.h"

namespace {

double rusageMicros() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

}  // namespace

Figures bareLoop() {
  return inChild([](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    LogManager::getInstance().startUp(true);
    GraphicsManager& graphics = GraphicsManager::getInstance();
    if (graphics.startUp() != 0 || InputManager::getInstance().startUp() != 0) {
      return;
    }
    Console& console = Console::get();
    graphics.drawString(Position(0, 0), "bare loop", LEFT_JUSTIFIED, COLOR_DEFAULT);
    graphics.swapBuffers();
    const std::vector<ScreenBuffer::Span> unchanged;
    const int warmUp = 30;
    const int passes = 300;
    double start = 0;
    Clock clock;
    for (int pass = 0; pass < warmUp + passes; pass++) {
      if (pass == warmUp) {
        start = rusageMicros();
      }
      clock.delta();
      console.read();
      console.send(unchanged, false, 0);
      const long rest = 33 - clock.split();
      if (rest > 0) {
        usleep(static_cast<useconds_t>(rest * 1000));
      }
    }
    figures["cpu_us_per_pass"] = (rusageMicros() - start) / passes;
    figures["passes"] = passes;
  });
}
