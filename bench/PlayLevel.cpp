// The game as it runs for a player, but starting at a level: the same managers, sprites,
// objects and paced loop, from the fixed seed, with the hero untouchable so that the level goes
// on until the process is stopped, or for a number of frames. For measuring the program from
// outside (resident memory, profiles).
//
//   wordcatch_level LEVEL [last] [frames=N]    "last": level 11 in the final boss's last phase;
//                                              level 0: the start screen

#include <cstdlib>
#include <cstring>

#include "bench/Play.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/Object.h"
#include "gameplay/LevelTable.h"

namespace {

// Ends the game after its number of steps.
class Stopper : public Object {
 public:
  explicit Stopper(long frames) : left(frames) {
    setType("Stopper");
    setSolidness(NOT_SOLID);
    registerInterest(STEP_EVENT);
  }

  int eventHandler(Event* event) override {
    if (event->getType() != STEP_EVENT) {
      return 0;
    }
    left--;
    if (left == 0) {
      GameManager::getInstance().setGameOver(true);
    }
    return 1;
  }

 private:
  long left;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  const long level = std::strtol(argv[1], nullptr, 10);
  // A playing level, one the table has a script for, or 0 for the start screen.
  const Level* played = findLevel(static_cast<int>(level));
  if (level != 0 && (played == nullptr || played->number != level || played->script == nullptr)) {
    return 2;
  }
  bool last = false;
  long frames = 0;
  for (int i = 2; i < argc; i++) {
    if (std::strcmp(argv[i], "last") == 0) {
      last = true;
    } else if (std::strncmp(argv[i], "frames=", 7) == 0) {
      frames = std::strtol(argv[i] + 7, nullptr, 10);
    }
  }
  if (level == 0) {
    playStartScreen();
  } else {
    playLevel(static_cast<int>(level), last);
  }
  if (frames > 0) {
    new Stopper(frames);
  }
  GameManager::getInstance().run(33);
  return 0;
}
