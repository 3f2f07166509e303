#ifndef TESTS_AUTOPILOT_AUTOPILOT_H
#define TESTS_AUTOPILOT_AUTOPILOT_H

#include <map>
#include <string>
#include <vector>

#include "tests/support/Terminal.h"

// A test-only player. It plays the real game in the terminal harness the way a person at the
// keyboard would: it looks at what is on view (the world's objects with their types, letters,
// positions and velocities stand in for its eyes) and acts only by typing keys into the
// terminal, one key or none per frame, which curses decodes and the input manager delivers. It
// never moves, creates, deletes or changes an object itself.
//
// It starts at the start screen, presses p and plays levels 2 to 11: it plans its way to the
// letters the word still needs while keeping clear of hostile letters, picks up wildcards and
// nearby shields, and catches the letters the bosses let go. When a level cannot be finished
// (level 3's random letters may hold no H or no I) it gives up with q and starts again, from
// the best checkpoint it has reached.

struct AutopilotOptions {
  long seed = 1;
  // Gives up once in level 7, after checkpoint 2 was reached, and resumes there with the key 2.
  bool giveUpAfterCheckpointTwo = false;
  // Frames the whole game may take before the autopilot stops trying.
  int frameBudget = 40000;
  // Wall-clock seconds the whole game may take before the autopilot stops trying; 0 for no
  // limit.
  int seconds = 0;
};

struct AutopilotOutcome {
  long seed = 0;
  bool won = false;  // the "youwin" screen played and the start screen is back at checkpoint 5
  int frames = 0;    // frames run, from the first start screen to the end
  // The start screen showed the title picture and "Level  0" before the first key.
  bool sawTitle = false;
  // After the win the terminal showed the start screen again with "Level  0".
  bool titleAfterWin = false;
  int checkpoint = 0;  // the level handler's checkpoint at the end
  // Game overs by level, the planned give-up not counted; a give-up because a level could not
  // be finished counts as a loss of that level.
  std::map<int, int> losses;
  int giveUps = 0;  // games ended with q, the planned one included
  // The planned give-up happened, the key 2 was pressed and level 7 started again.
  bool resumedWithTwo = false;
  std::vector<int> levels;  // every playing level entered, in order
  // What the autopilot last saw: the seed, level and frame of the last loss with the frames and
  // the screen before it, then the same at the end of a game that was not won.
  std::string lastSeen;
};

// Plays one game from the start: starts every manager with the seed, loads the sprites,
// creates the start screen and plays until the game is won or the frame budget is spent. Runs
// inside a scenario (runScenario), whose terminal it types into.
AutopilotOutcome playWithAutopilot(Terminal& terminal, const AutopilotOptions& options);

#endif  // TESTS_AUTOPILOT_AUTOPILOT_H
