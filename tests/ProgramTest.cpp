#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Scenario.h"
#include "tests/support/Tmux.h"

// The program as it is met from a shell: its command line, its manual page and its install.

namespace {

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Reads a pipe to its end.
std::string drain(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return text;
}

// Runs a program without a terminal: in a session of its own (no controlling terminal), with
// standard input from /dev/null, standard output and error read back (or standard output
// into `outputFile`), in `folder`, with the environment changes ("NAME=value" sets, "NAME"
// unsets).
Outcome runWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder,
                           const std::vector<std::string>& environment = {},
                           const char* outputFile = nullptr) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    const int to = outputFile != nullptr ? open(outputFile, O_WRONLY) : out[1];
    dup2(to, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    for (const std::string& change : environment) {
      const size_t equals = change.find('=');
      if (equals == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
    }
    if (chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome run;
  run.out = drain(out[0]);
  run.err = drain(err[0]);
  int result = 0;
  waitpid(pid, &result, 0);
  run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return run;
}

std::string makeFolder(const std::string& stem = "wordcatch-program") {
  std::string pattern = "/tmp/" + stem + "-XXXXXX";
  return mkdtemp(&pattern[0]) != nullptr ? pattern : "";
}

void removeFolder(const std::string& folder) {
  if (!folder.empty()) {
    std::system(("rm -rf '" + folder + "'").c_str());
  }
}

// The names in a folder, sorted; "." and ".." left out.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// A word for the shell, in single quotes.
std::string quoted(const std::string& word) {
  std::string text = "'";
  for (char ch : word) {
    text += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return text + "'";
}

const char USAGE_START[] = "Usage: wordcatch [--help | --version]\n";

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
      // The first known option answers.
      {{"--version", "--help"}, 0, version, ""},
      {{"--help", "--help"}, 0, USAGE_START, ""},
      {{"--bogus"}, 2, "", "wordcatch: unknown argument '--bogus'; see wordcatch --help\n"},
      {{"-h"}, 2, "", "wordcatch: unknown argument '-h'; see wordcatch --help\n"},
      {{"--help="}, 2, "", "wordcatch: unknown argument '--help='; see wordcatch --help\n"},
      {{""}, 2, "", "wordcatch: unknown argument ''; see wordcatch --help\n"},
      // Anything unknown is refused, even beside a known option, and named.
      {{"--version", "two words"},
       2,
       "",
       "wordcatch: unknown argument 'two words'; see wordcatch --help\n"},
  };
  // No terminal, no TERM, no sprites/: the answers come before any of that is looked at.
  const std::string folder = makeFolder();
  ASSERT_FALSE(folder.empty());
  for (const Case& c : cases) {
    std::vector<std::string> argv = {WORDCATCH_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Outcome run = runWithoutTerminal(argv, folder, {"TERM"});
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
  const Outcome plain = runWithoutTerminal({WORDCATCH_BINARY}, folder, {"TERM"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("there is no sprites/ folder"), std::string::npos) << plain.err;
  // Nothing was written: no log.txt.
  EXPECT_TRUE(entries(folder).empty());
  removeFolder(folder);
}

TEST(CommandLine, HelpNamesTheGameItsKeysItsFilesAndItsExitStatuses) {
  const std::string folder = makeFolder();
  ASSERT_FALSE(folder.empty());
  const Outcome run = runWithoutTerminal({WORDCATCH_BINARY, "--help"}, folder);
  ASSERT_EQ(run.status, 0);
  for (const char* part :
       {"arcade word game", "arrow keys", "  p           play from level 1\n", "  i ",
        "  q           quit\n", "  q           give up", "levels 5, 6, 8, 9, 10", "sprites/",
        "log.txt", "working folder", "--version", "Exit status:\n", "  0  ", "  1  ",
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
  const Outcome full = runWithoutTerminal({WORDCATCH_BINARY, "--help"}, folder, {}, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write"), std::string::npos) << full.err;
  removeFolder(folder);
}

TEST(ManualPage, RendersWithoutWarningsWithEverySection) {
  const std::string page = sourceDir() + "/doc/wordcatch.6";
  const std::string folder = makeFolder();
  ASSERT_FALSE(folder.empty());
  const Outcome run =
      runWithoutTerminal({"man", "--warnings", "-l", page}, folder, {"MANWIDTH=80", "LC_ALL=C"});
  removeFolder(folder);
  ASSERT_NE(run.status, 127) << "man is not installed (apt-get install man-db groff-base)";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES",
                              "EXIT STATUS", "ENVIRONMENT"}) {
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
       {"wordcatch --help | --version", "Levels 5, 6, 8, 9 and 10 are checkpoints", "resume: 1 2",
        "log.txt", "~/.local/state/wordcatch", "TERM", "2 An unknown"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // The page carries the version the program prints.
  const std::string source = readFile(page);
  EXPECT_NE(source.find(std::string("\"wordcatch ") + WORDCATCH_VERSION + "\""), std::string::npos);
}

namespace {

// An install into a fresh prefix whose name needs quoting, removed afterwards.
struct Installed {
  Installed() : root(makeFolder("wordcatch-install")), prefix(root + "/pre fix's") {
    if (!root.empty()) {
      run =
          runWithoutTerminal({"cmake", "--install", WORDCATCH_BUILD_DIR, "--prefix", prefix}, root);
    }
  }
  ~Installed() { removeFolder(root); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  std::string root;
  std::string prefix;
  Outcome run;
};

bool executable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool showsTitle(const std::vector<std::string>& rows) {
  const std::string screen = joinRows(rows);
  return rows.size() > 1 && rows[1].find("Level  0") != std::string::npos &&
         screen.find("p  play      i  instructions      q  quit") != std::string::npos;
}

}  // namespace

TEST(Install, PutsTheGameItsSpritesAndItsPageInTheUsualPlaces) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const std::string& prefix = installed.prefix;
  EXPECT_EQ(entries(prefix), (std::vector<std::string>{"bin", "libexec", "share"}));
  EXPECT_EQ(entries(prefix + "/bin"), std::vector<std::string>{"wordcatch"});
  EXPECT_TRUE(executable(prefix + "/bin/wordcatch"));
  EXPECT_TRUE(executable(prefix + "/libexec/wordcatch/wordcatch"));
  EXPECT_EQ(readFile(prefix + "/libexec/wordcatch/wordcatch"), readFile(WORDCATCH_BINARY));
  EXPECT_EQ(readFile(prefix + "/share/man/man6/wordcatch.6"),
            readFile(sourceDir() + "/doc/wordcatch.6"));
  // Every sprite the game loads, as it is in the repository, and nothing else.
  const std::vector<std::string> sprites = entries(sourceDir() + "/sprites");
  EXPECT_EQ(sprites.size(), 17u);
  const std::string installedSprites = prefix + "/share/wordcatch/sprites/";
  const std::string ownSprites = sourceDir() + "/sprites/";
  EXPECT_EQ(entries(installedSprites), sprites);
  for (const std::string& name : sprites) {
    EXPECT_EQ(readFile(installedSprites + name), readFile(ownSprites + name)) << name;
  }
}

TEST(Install, InstalledCommandPlaysFromAnyFolderAndWritesOnlyInItsStateFolder) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const std::string launcher = installed.prefix + "/bin/wordcatch";
  const std::string sprites = installed.prefix + "/share/wordcatch/sprites";

  struct Case {
    const char* name;
    std::string environment;  // for the shell line that starts the launcher
    std::string stateFolder;  // where the game is to run
  };
  const std::string state = installed.root + "/state home";
  const std::string home = installed.root + "/home";
  const Case cases[] = {
      {"XDG_STATE_HOME", "XDG_STATE_HOME=" + quoted(state), state + "/wordcatch"},
      {"the default", "env -u XDG_STATE_HOME HOME=" + quoted(home),
       home + "/.local/state/wordcatch"},
      // A relative XDG_STATE_HOME is not a state folder: the default serves.
      {"a relative XDG_STATE_HOME", "XDG_STATE_HOME=state HOME=" + quoted(home),
       home + "/.local/state/wordcatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeFolder(home);
    const std::string start = installed.root + "/start";
    ASSERT_EQ(mkdir(start.c_str(), 0755), 0);
    {
      Tmux session(c.environment + " " + quoted(launcher), start);
      ASSERT_TRUE(session.waitFor(showsTitle, 10000)) << joinRows(session.capture());
      EXPECT_NE(readFile(c.stateFolder + "/log.txt").find("GameManager::run: Game loop begins\n"),
                std::string::npos);
      char target[4096] = {};
      ASSERT_GT(readlink((c.stateFolder + "/sprites").c_str(), target, sizeof target - 1), 0);
      EXPECT_EQ(std::string(target), sprites);
      session.sendKeys({"q"});
      EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>&) { return session.exited(); },
                                  10000));
    }
    EXPECT_EQ(entries(c.stateFolder), (std::vector<std::string>{"log.txt", "sprites"}));
    const std::string log = readFile(c.stateFolder + "/log.txt");
    EXPECT_NE(log.find("LogManager::shutDown: Log Manager shutting down\n"), std::string::npos);
    // The folder it was started from is left as it was.
    EXPECT_TRUE(entries(start).empty()) << entries(start).size();
    removeFolder(start);
  }

  // The arguments reach the game: --help works through the launcher as well.
  const std::string start = makeFolder();
  ASSERT_FALSE(start.empty());
  const Outcome help = runWithoutTerminal({launcher, "--help"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.substr(0, sizeof USAGE_START - 1), USAGE_START);
  const Outcome wrong =
      runWithoutTerminal({launcher, "--nope"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "wordcatch: unknown argument '--nope'; see wordcatch --help\n");
  EXPECT_TRUE(entries(start).empty());
  removeFolder(start);
}
