#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunWithoutTerminal.h"
#include "tests/support/TempFolder.h"

// The program as it is met from a shell's command line, and its manual page.

namespace {

const char USAGE_START[] = "Usage: wordcatch [-h | --help | -V | --version]\n";

}  // namespace

TEST(CommandLine, AnswersHelpAndVersionAndRefusesAnythingElseWithoutATerminal) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // the whole output, or its start for the usage
    std::string err;
  };
  const std::string version = std::string("wordcatch ") + WORDCATCH_VERSION + "\n";
  const Case cases[] = {
      {{"--help"}, 0, USAGE_START, ""},
      {{"--version"}, 0, version, ""},
      // The short options answer as the long ones do.
      {{"-h"}, 0, USAGE_START, ""},
      {{"-V"}, 0, version, ""},
      // The first known option answers.
      {{"--version", "--help"}, 0, version, ""},
      {{"--help", "--help"}, 0, USAGE_START, ""},
      {{"-V", "-h"}, 0, version, ""},
      {{"-h", "--version"}, 0, USAGE_START, ""},
      {{"--bogus"}, 2, "", "wordcatch: unknown argument '--bogus'; see wordcatch --help\n"},
      // Short options are not bundled, and their case counts.
      {{"-hV"}, 2, "", "wordcatch: unknown argument '-hV'; see wordcatch --help\n"},
      {{"-v"}, 2, "", "wordcatch: unknown argument '-v'; see wordcatch --help\n"},
      {{"-H"}, 2, "", "wordcatch: unknown argument '-H'; see wordcatch --help\n"},
      {{"-"}, 2, "", "wordcatch: unknown argument '-'; see wordcatch --help\n"},
      {{"--help="}, 2, "", "wordcatch: unknown argument '--help='; see wordcatch --help\n"},
      {{""}, 2, "", "wordcatch: unknown argument ''; see wordcatch --help\n"},
      // Anything unknown is refused, even beside a known option, and named.
      {{"--version", "two words"},
       2,
       "",
       "wordcatch: unknown argument 'two words'; see wordcatch --help\n"},
  };
  // No terminal, no TERM, no sprites/: the answers come before any of that is looked at.
  const TempFolder made("wordcatch-program");
  const std::string& folder = made.path();
  ASSERT_FALSE(folder.empty());
  for (const Case& c : cases) {
    std::vector<std::string> argv = {WORDCATCH_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const RunOutcome run = runWithoutTerminal(argv, folder, {"TERM"});
    const std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(run.status, c.status) << shown;
    if (c.out == USAGE_START) {
      EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << shown;
    } else {
      EXPECT_EQ(run.out, c.out) << shown;
    }
    EXPECT_EQ(run.err, c.err) << shown;
  }
  // Without arguments the game goes on to its checks, as it always did.
  const RunOutcome plain = runWithoutTerminal({WORDCATCH_BINARY}, folder, {"TERM"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("there is no sprites/ folder"), std::string::npos) << plain.err;
  // Nothing was written: no log.txt.
  EXPECT_TRUE(entries(folder).empty());
}

TEST(CommandLine, HelpNamesTheGameItsKeysItsFilesAndItsExitStatuses) {
  const TempFolder made("wordcatch-program");
  const std::string& folder = made.path();
  ASSERT_FALSE(folder.empty());
  const RunOutcome run = runWithoutTerminal({WORDCATCH_BINARY, "--help"}, folder);
  ASSERT_EQ(run.status, 0);
  for (const char* part :
       {"arcade word game", "arrow keys", "start screen (the letters in lower case only)",
        "  p           play from level 1\n", "  i ", "  q           quit\n",
        "  q           give up", "levels 5, 6, 8, 9, 10", "sprites/", "log.txt", "working folder",
        "  -h, --help ", "  -V, --version ", "Exit status:\n", "  0  ", "  1  ",
        "  2  an unknown command-line argument\n"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // Short: it fits an 80 by 24 terminal without scrolling off and lines of at most 80 columns.
  EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), 30);
  size_t start = 0;
  for (size_t end = run.out.find('\n'); end != std::string::npos;
       start = end + 1, end = run.out.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << run.out.substr(start, end - start);
  }

  // An answer that cannot be written is not an answer given.
  const RunOutcome full = runWithoutTerminal({WORDCATCH_BINARY, "--help"}, folder, {}, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write"), std::string::npos) << full.err;
}

TEST(CommandLine, TheManualPageRendersWithoutWarningsWithEverySection) {
  const std::string page = sourceDir() + "/doc/wordcatch.6";
  const TempFolder made("wordcatch-program");
  const std::string& folder = made.path();
  ASSERT_FALSE(folder.empty());
  const RunOutcome run =
      runWithoutTerminal({"man", "--warnings", "-l", page}, folder, {"MANWIDTH=80", "LC_ALL=C"});
  ASSERT_NE(run.status, 127) << "man is not installed (apt-get install man-db groff-base)";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* heading :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "EXIT STATUS", "ENVIRONMENT",
        "BUGS", "AUTHOR", "COPYRIGHT", "SEE ALSO"}) {
    EXPECT_NE(run.out.find("\n" + std::string(heading) + "\n"), std::string::npos) << heading;
  }
  // The running text, its lines joined as they were filled.
  std::string text;
  for (char ch : run.out) {
    const bool blank = ch == ' ' || ch == '\n';
    if (!blank || (!text.empty() && text.back() != ' ')) {
      text += blank ? ' ' : ch;
    }
  }
  for (const char* part :
       {"wordcatch -h | --help | -V | --version", "-h, --help Print", "-V, --version Print",
        "Levels 5, 6, 8, 9 and 10 are checkpoints", "resume: 1 2", "log.txt",
        "Only the lower-case letters act: the capitals I, P and Q do nothing",
        "A resume key pressed while the instructions show leaves them showing",
        "~/.local/state/wordcatch", "TERM", "2 An unknown", "MIT (Expat) licence", "Report bugs to",
        "ncurses(3NCURSES)"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // The page carries the version the program prints.
  const std::string source = readFile(page);
  EXPECT_NE(source.find(std::string("\"wordcatch ") + WORDCATCH_VERSION + "\""), std::string::npos);
}
