// The yardstick for the paced loop's processor time: a bare 30 Hz loop on the game's terminal,
// set up as the game sets it up, that, each pass, reads one key, sends a screen that never
// changes and sleeps out the rest of the 33 ms, exactly as the game loop paces itself. Whatever
// the game costs above this is the game's own work.

#include <vector>

#include "bench/Measures.h"
#include "engine/Console.h"
#include "engine/GraphicsManager.h"
#include "tests/support/Terminal.h"

Figures bareLoop() {
  return inChild([](Figures& figures) {
    Terminal terminal;
    if (!startGameTerminal(terminal)) {
      return;
    }
    GraphicsManager& graphics = GraphicsManager::getInstance();
    Console& console = Console::get();
    graphics.drawString(Position(0, 0), "bare loop", LEFT_JUSTIFIED, COLOR_DEFAULT);
    graphics.swapBuffers();
    const std::vector<ScreenBuffer::Span> unchanged;
    const int warmUp = 30;
    const int passes = 300;
    pacedPasses(figures, warmUp, passes, [&](int) {
      console.read();
      console.send(unchanged, false, 0);
    });
  });
}
