#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunWithoutTerminal.h"
#include "tests/support/ShellSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Tmux.h"

// The program as a packager installs it: cmake --install, the launcher, the state folder.

namespace {

// The start of what --help prints.
const std::string USAGE_START = "Usage: wordcatch [--help | --version]\n";

// An install into a fresh prefix whose name needs quoting, removed afterwards.
struct Installed {
  Installed() : root(made.path()), prefix(root + "/pre fix's") {
    if (!root.empty()) {
      run =
          runWithoutTerminal({"cmake", "--install", WORDCATCH_BUILD_DIR, "--prefix", prefix}, root);
    }
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  const TempFolder made{"wordcatch-install"};
  std::string root;
  std::string prefix;
  RunOutcome run;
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
    std::filesystem::remove_all(home);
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
    std::filesystem::remove_all(start);
  }

  // The arguments reach the game: --help works through the launcher as well.
  const TempFolder startFolder("wordcatch-program");
  const std::string& start = startFolder.path();
  ASSERT_FALSE(start.empty());
  const RunOutcome help =
      runWithoutTerminal({launcher, "--help"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.substr(0, USAGE_START.size()), USAGE_START);
  const RunOutcome wrong =
      runWithoutTerminal({launcher, "--nope"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "wordcatch: unknown argument '--nope'; see wordcatch --help\n");
  EXPECT_TRUE(entries(start).empty());
}
