#ifndef TESTS_SUPPORT_SCENARIO_H
#define TESTS_SUPPORT_SCENARIO_H

#include <functional>
#include <string>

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

// Runs the body in a forked process without a terminal, in a fresh working directory.
void runIsolated(const std::function<void()>& body, int timeout = 60);

// The repository's top folder, for the sprites and test fixtures.
std::string sourceDir();

// The whole text of a file, empty when it cannot be read.
std::string readFile(const std::string& path);

// The bytes with a line feed alone wherever they hold CR LF.
std::string lfOnly(const std::string& bytes);

// Starts every manager with a fixed seed, as the program does, with the log flushed per line.
void startGame(long seed = 1);

// Links the game's sprites/ folder into the working directory and loads the game's sprites, as
// the program does at start.
void loadGameSprites();

// Runs that many frames of the real loop without sleeping.
void runFrames(int frames);

#endif  // TESTS_SUPPORT_SCENARIO_H
