#ifndef TESTS_SUPPORT_SCENARIO_H
#define TESTS_SUPPORT_SCENARIO_H

#include <functional>

#include "engine/MemoryConsole.h"
#include "tests/support/Terminal.h"

struct ScenarioOptions {
  int columns = 80;
  int rows = 24;
  // Seconds the scenario may take before it is stopped as hung.
  int timeout = 60;
};

// Runs the body in a forked process of its own, inside a fresh empty working directory (so
// "log.txt" lands there) and with a pseudo-terminal of the given size as its terminal. The
// managers and curses start for real inside the body. Assertion failures in the child, a crash
// or a hang are reported as failures of the calling test.
void runScenario(const std::function<void(Terminal&)>& body, ScenarioOptions options = {});

// Runs the body as runScenario does, but with a terminal in memory of the given size in place
// of the real one: for the game's logic, which shows nobody anything. Keys go in through the
// terminal in memory, as key codes; what the player sees is tested through runScenario.
void runInMemory(const std::function<void(MemoryConsole&)>& body, ScenarioOptions options = {});

// Runs the body in a forked process without a terminal, in a fresh working directory.
void runIsolated(const std::function<void()>& body, int timeout = 60);

#endif  // TESTS_SUPPORT_SCENARIO_H
