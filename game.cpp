#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "program/CommandLine.h"
#include "program/FirstObjects.h"
#include "program/SpriteCatalogue.h"

namespace {

// The levels place letters on fixed cells up to column 63 and row 23.
const int NEEDED_COLUMNS = 80;
const int NEEDED_ROWS = 24;

// Whether the game can start here; if not, tells the player why on the normal screen, before
// curses takes it over.
bool readyToPlay() {
  struct stat folder {};
  if (stat("sprites", &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    char here[4096];
    const char* cwd = getcwd(here, sizeof here) != nullptr ? here : "this folder";
    std::fprintf(stderr,
                 "wordcatch: there is no sprites/ folder in %s.\n"
                 "Run the game from the folder that holds sprites/ (the top of the game's "
                 "repository), for example with: bash scripts/play\n",
                 cwd);
    return false;
  }
  std::string problem;
  int columns = 0;
  int rows = 0;
  if (GraphicsManager::checkTerminal(&problem, &columns, &rows) != 0) {
    std::fprintf(stderr, "wordcatch: %s.\n", problem.c_str());
    return false;
  }
  if (columns < NEEDED_COLUMNS || rows < NEEDED_ROWS) {
    std::fprintf(stderr,
                 "wordcatch: the game needs a terminal of at least %dx%d; this one is %dx%d.\n",
                 NEEDED_COLUMNS, NEEDED_ROWS, columns, rows);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int answered = answerCommandLine(argc, argv);
  if (answered >= 0) {
    return answered;
  }
  if (!readyToPlay()) {
    return 1;
  }
  if (!spritesLoad()) {
    return 1;
  }
  GameManager& game = GameManager::getInstance();
  if (game.startUp(true, time(nullptr)) != 0 && !game.getStartUpFailure().empty()) {
    // Shut down first: the terminal comes back as it was, and standard error with it.
    const std::string failure = game.getStartUpFailure();
    game.shutDown();
    std::fprintf(stderr, "wordcatch: %s.\n", failure.c_str());
    return 1;
  }
  loadResources();
  populateWorld();
  game.run(33);
  return 0;
}
