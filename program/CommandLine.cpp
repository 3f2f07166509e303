/*
 * Answers the help and version options before any game starts and turns the outcome into an exit
 * status. The arguments are all checked first and only then is one answer printed, so a wrong
 * argument yields an error and no answer. The help text repeats facts from the level table, such
 * as the checkpoint levels and the eight words, and must be changed along with it.
 */
#include "program/CommandLine.h"

#include <cstdio>
#include <string>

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
    "Keys on the start screen (the letters in lower case only):\n"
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

}  // namespace

int answerCommandLine(int argc, char** argv) {
  // Without arguments there is nothing to answer; -1 lies outside the exit statuses 0 to 2, so the
  // caller can tell the cases apart.
  if (argc < 2) {
    return -1;
  }
  // Not null any more after the loop: there is at least one argument, and each either returns 2 or
  // finds an answer set.
  const char* answer = nullptr;
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    const bool help = argument == "--help" || argument == "-h";
    if (!help && argument != "--version" && argument != "-V") {
      std::fprintf(stderr, "wordcatch: unknown argument '%s'; see wordcatch --help\n", argv[i]);
      return 2;
    }
    // The first option wins: "-V --help" prints the version, yet the loop goes on to check the
    // rest.
    if (answer == nullptr) {
      answer = help ? USAGE : "wordcatch " WORDCATCH_VERSION "\n";
    }
  }
  // An answer lost on a full disk must not pass for one given.
  if (std::fputs(answer, stdout) == EOF || std::fflush(stdout) != 0) {
    // Output may be buffered, so a failed write can show up as late as fflush(); this branch
    // covers both calls.
    std::fprintf(stderr, "wordcatch: cannot write the answer to the standard output.\n");
    return 1;
  }
  return 0;
}
