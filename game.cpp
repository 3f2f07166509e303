#include "game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/ResourceManager.h"
#include "gameplay/GameStart.h"

namespace {

// What --help prints: what the game is, its keys, its files and its exit statuses.
const char USAGE[] =
    "Usage: wordcatch [-h | --help | -V | --version]\n"
    "\n"
    "Word Catch, an arcade word game for the terminal: steer the hero (#) with the\n"
    "arrow keys and catch the white letters that spell the word shown at the top\n"
    "right. Red letters are hostile; a shield powerup takes two hits for you, and\n"
    "the green wildcard reveals a letter. Eight words, a skull boss and a final\n"
    "boss; checkpoints last until you quit.\n"
    "\n"
    "Keys on the start screen:\n"
    "  p           play from level 1\n"
    "  i           the instructions, and back to the title\n"
    "  1 to 5      resume at a checkpoint you have reached: levels 5, 6, 8, 9, 10\n"
    "  q           quit\n"
    "Keys in a level:\n"
    "  arrow keys  move the hero one cell\n"
    "  q           give up: the game-over picture, then the start screen\n"
    "\n"
    "The game needs a colour terminal of at least 80x24. In the working folder\n"
    "it reads its pictures from sprites/ and writes its diagnostics to log.txt.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the name and version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  quit with q on the start screen, or --help or --version answered\n"
    "  1  the game cannot start here and says why (no sprites/ folder, a sprite\n"
    "     file that does not load, no usable terminal, one smaller than 80x24),\n"
    "     or the answer could not be written\n"
    "  2  an unknown command-line argument\n";

// Answers the command line before anything touches the terminal. Returns -1 when there are no
// arguments and the game is to start, otherwise the exit status.
int answerCommandLine(int argc, char** argv) {
  if (argc < 2) {
    return -1;
  }
  const char* answer = nullptr;
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    const bool help = argument == "--help" || argument == "-h";
    if (!help && argument != "--version" && argument != "-V") {
      std::fprintf(stderr, "wordcatch: unknown argument '%s'; see wordcatch --help\n", argv[i]);
      return 2;
    }
    if (answer == nullptr) {
      answer = help ? USAGE : "wordcatch " WORDCATCH_VERSION "\n";
    }
  }
  // An answer lost on a full disk must not pass for one given.
  if (std::fputs(answer, stdout) == EOF || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "wordcatch: cannot write the answer to the standard output.\n");
    return 1;
  }
  return 0;
}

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

struct SpriteFile {
  const char* path;
  const char* label;
};

// In load order. The shielded hero's label is not the stem of its file name.
const SpriteFile SPRITE_FILES[] = {
    {"sprites/hashtag-spr.txt", "hashtag"},
    {"sprites/skullexplosion-spr.txt", "skullexplosion"},
    {"sprites/skull1-spr.txt", "skull1"},
    {"sprites/skull2-spr.txt", "skull2"},
    {"sprites/skull3-spr.txt", "skull3"},
    {"sprites/gameover-spr.txt", "gameover"},
    {"sprites/gamestart-spr.txt", "gamestart"},
    {"sprites/goodjob-spr.txt", "goodjob"},
    {"sprites/powerup-shield-spr.txt", "powerup-shield"},
    {"sprites/hashtag-w-shield-spr.txt", "hashtag-shield"},
    {"sprites/youwin-spr.txt", "youwin"},
    {"sprites/safebox-spr.txt", "safebox"},
    {"sprites/finalboss1-spr.txt", "finalboss1"},
    {"sprites/finalboss2-spr.txt", "finalboss2"},
    {"sprites/finalboss3-spr.txt", "finalboss3"},
    {"sprites/instructions-spr.txt", "instructions"},
    {"sprites/finalexplosion-spr.txt", "finalexplosion"},
};

// Whether every sprite file loads; if not, tells the player which files fail, on which line and
// why, on the normal screen. These loads come before the log starts, so they leave no trace,
// and each is undone at once: the game loads its sprites once its managers run.
bool spritesLoad() {
  ResourceManager& resources = ResourceManager::getInstance();
  bool loaded = true;
  for (const SpriteFile& file : SPRITE_FILES) {
    if (resources.loadSprite(file.path, file.label) != 0) {
      std::fprintf(stderr, "wordcatch: %s: %s\n", file.path, resources.getLoadFailure().c_str());
      loaded = false;
    } else {
      resources.unloadSprite(file.label);
    }
  }
  return loaded;
}

}  // namespace

void loadResources() {
  ResourceManager& resources = ResourceManager::getInstance();
  for (const SpriteFile& file : SPRITE_FILES) {
    resources.loadSprite(file.path, file.label);
  }
}

void populateWorld() {
  new GameStart;
}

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
