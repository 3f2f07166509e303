// The game as it runs for a player, but starting at a level: the same managers, sprites,
// objects and paced loop, from the fixed seed, with the hero untouchable so that the level goes
// on until the process is stopped. For measuring the program from outside (resident memory).
//
//   wordcatch_level LEVEL [last]     "last": level 11 in the final boss's last phase

#include <cstdlib>
#include <cstring>

#include "bench/Play.h"
#include "engine/GameManager.h"
#include "gameplay/LevelTable.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  const long level = std::strtol(argv[1], nullptr, 10);
  // A playing level: one the table has a script for.
  const Level* played = findLevel(static_cast<int>(level));
  if (played == nullptr || played->number != level || played->script == nullptr) {
    return 2;
  }
  const bool last = argc > 2 && std::strcmp(argv[2], "last") == 0;
  playLevel(static_cast<int>(level), last);
  GameManager::getInstance().run(33);
  return 0;
}
