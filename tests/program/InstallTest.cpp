#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunWithoutTerminal.h"
#include "tests/support/ShellSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Tmux.h"

// The program as a packager installs it: cmake --install, the launcher, the state folder. Every
// place is the one this build was configured with (GNUInstallDirs), so that the tests hold for
// the package's games layout as for the default one.

namespace {

// The start of what --help prints.
const std::string USAGE_START = "Usage: wordcatch [-h | --help | -V | --version]\n";

// A folder of GNUInstallDirs' as the build has it, under `prefix` unless it is absolute.
std::string under(const std::string& prefix, const std::string& folder) {
  return !folder.empty() && folder[0] == '/' ? folder : prefix + "/" + folder;
}

// Where an install into `prefix` puts each of its files.
struct Layout {
  explicit Layout(const std::string& prefix)
      : bin(under(prefix, WORDCATCH_INSTALL_BINDIR)),
        launcher(bin + "/wordcatch"),
        game(under(prefix, WORDCATCH_INSTALL_LIBEXECDIR) + "/wordcatch/wordcatch"),
        data(under(prefix, WORDCATCH_INSTALL_DATADIR) + "/wordcatch"),
        sprites(data + "/sprites"),
        page(under(prefix, WORDCATCH_INSTALL_MANDIR) + "/man6/wordcatch.6"),
        docs(under(prefix, WORDCATCH_INSTALL_DOCDIR)),
        shared(under(prefix, WORDCATCH_INSTALL_DATAROOTDIR)) {}

  std::string bin;
  std::string launcher;
  std::string game;
  std::string data;
  std::string sprites;
  std::string page;
  std::string docs;
  std::string shared;  // where the desktop entry, the icon and the AppStream metadata go
};

// An install into a fresh prefix whose name needs quoting, removed afterwards. The folder that
// holds it can be entered by every user, as an install's folders can.
struct Installed {
  Installed() : root(made.path()), prefix(root + "/pre fix's"), layout(prefix) {
    if (!root.empty()) {
      chmod(root.c_str(), 0755);
      run =
          runWithoutTerminal({"cmake", "--install", WORDCATCH_BUILD_DIR, "--prefix", prefix}, root);
    }
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  const TempFolder made{"wordcatch-install"};
  std::string root;
  std::string prefix;
  Layout layout;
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

// Everything under a folder, links not followed: each path below it, with a link's target, in
// order. Two listings differ when anything was written, removed or relinked there.
std::vector<std::string> tree(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    std::string path = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      path += " -> " + std::filesystem::read_symlink(entry.path()).string();
    }
    paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A path as the manual page's source writes it.
std::string roff(const std::string& path) {
  std::string text;
  for (char ch : path) {
    text += ch == '\\' ? std::string("\\e") : ch == '-' ? std::string("\\-") : std::string(1, ch);
  }
  return text;
}

// A page's text as man lays it out for an 80-column terminal, its lines and blanks joined into
// single spaces.
std::string rendered(const std::string& page, const std::string& folder) {
  const RunOutcome run =
      runWithoutTerminal({"man", "--warnings", "-l", page}, folder, {"MANWIDTH=80", "LC_ALL=C"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::string text;
  for (char ch : run.out) {
    const bool blank = ch == ' ' || ch == '\n';
    if (!blank || (!text.empty() && text.back() != ' ')) {
      text += blank ? ' ' : ch;
    }
  }
  return text;
}

// An ordinary user other than the one running the tests, when they run as root: the one that
// owns nothing. Null otherwise.
const passwd* otherUser() {
  return geteuid() == 0 ? getpwnam("nobody") : nullptr;
}

// The words that run what follows as that user; none for the user running the tests.
std::vector<std::string> asUser(const passwd* user) {
  if (user == nullptr) {
    return {};
  }
  return {"setpriv", "--reuid=" + std::to_string(user->pw_uid),
          "--regid=" + std::to_string(user->pw_gid), "--clear-groups"};
}

// A folder for the user to write in: made, and handed to them when the tests run as root.
bool makeFolderFor(const std::string& path, const passwd* user) {
  return mkdir(path.c_str(), 0755) == 0 &&
         (user == nullptr || chown(path.c_str(), user->pw_uid, user->pw_gid) == 0);
}

// What the game itself says, and its status, when it starts without a terminal in a folder that
// has sprites/: what every launcher that got the game started must give too.
RunOutcome gameWithoutATerminal() {
  const TempFolder folder("wordcatch-program");
  if (folder.path().empty() || !linkSprites(folder.path())) {
    return {};
  }
  return runWithoutTerminal({WORDCATCH_BINARY}, folder.path());
}

}  // namespace

TEST(Install, PutsEachFileWhereTheBuildWasConfiguredToPutIt) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;

  // Nothing else than the configured folders at the top of the prefix.
  std::set<std::string> tops;
  for (const char* folder :
       {WORDCATCH_INSTALL_BINDIR, WORDCATCH_INSTALL_LIBEXECDIR, WORDCATCH_INSTALL_DATADIR,
        WORDCATCH_INSTALL_DATAROOTDIR, WORDCATCH_INSTALL_MANDIR, WORDCATCH_INSTALL_DOCDIR}) {
    const std::string path = folder;
    if (path[0] != '/') {
      tops.insert(path.substr(0, path.find('/')));
    }
  }
  EXPECT_EQ(entries(installed.prefix), std::vector<std::string>(tops.begin(), tops.end()));
  EXPECT_EQ(entries(at.bin), std::vector<std::string>{"wordcatch"});
  EXPECT_TRUE(executable(at.launcher));
  EXPECT_TRUE(executable(at.game));
  EXPECT_EQ(readFile(at.game), readFile(WORDCATCH_BINARY));

  // Every sprite the game loads, as it is in the repository, and nothing else.
  const std::vector<std::string> sprites = entries(sourceDir() + "/sprites");
  EXPECT_EQ(sprites.size(), 17u);
  EXPECT_EQ(entries(at.data), std::vector<std::string>{"sprites"});
  EXPECT_EQ(entries(at.sprites), sprites);
  for (const std::string& name : sprites) {
    EXPECT_EQ(readFile(at.sprites + "/" + name), readFile(sourceDir() + "/sprites/" + name))
        << name;
  }

  // The documents, and what menus and software centres read, as they are in the repository.
  EXPECT_EQ(entries(at.docs), (std::vector<std::string>{"LICENSE", "README.md"}));
  const std::pair<std::string, std::string> copies[] = {
      {at.docs + "/LICENSE", "LICENSE"},
      {at.docs + "/README.md", "README.md"},
      {at.shared + "/applications/wordcatch.desktop", "desktop/wordcatch.desktop"},
      {at.shared + "/icons/hicolor/scalable/apps/wordcatch.svg", "desktop/wordcatch.svg"},
      {at.shared + "/metainfo/org.example.wordcatch.metainfo.xml",
       "desktop/org.example.wordcatch.metainfo.xml"},
  };
  for (const auto& [path, source] : copies) {
    const std::string text = readFile(path);
    EXPECT_FALSE(text.empty()) << path;
    EXPECT_EQ(text, readFile(sourceDir() + "/" + source)) << path;
  }

  // The manual page is the repository's with the paths of this install filled in, and it names
  // them where a player reads them.
  std::string page = readFile(sourceDir() + "/doc/wordcatch.6");
  const std::pair<std::string, std::string> strings[] = {
      {"Wl", at.launcher}, {"Wg", at.game}, {"Wd", at.data}, {"Wo", at.docs}};
  for (const auto& [name, path] : strings) {
    const std::string line = "\n.ds " + name + " ";
    const size_t start = page.find(line);
    ASSERT_NE(start, std::string::npos) << name;
    const size_t end = page.find('\n', start + 1);
    page.replace(start, end - start, line + "\\%" + roff(path));
  }
  EXPECT_EQ(readFile(at.page), page);
  const std::string text = rendered(at.page, installed.root);
  for (const std::string& path : {at.launcher, at.game, at.sprites + "/", at.docs + "/"}) {
    EXPECT_NE(text.find(path), std::string::npos) << path << "\n" << text;
  }
}

TEST(Install, InstalledCommandPlaysFromAnyFolderAndWritesOnlyInItsStateFolder) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const std::vector<std::string> asInstalled = tree(installed.prefix);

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
      Tmux session(c.environment + " " + quoted(at.launcher), start);
      ASSERT_TRUE(session.waitFor(showsTitle, 10000)) << joinRows(session.capture());
      EXPECT_NE(readFile(c.stateFolder + "/log.txt").find("GameManager::run: Game loop begins\n"),
                std::string::npos);
      char target[4096] = {};
      ASSERT_GT(readlink((c.stateFolder + "/sprites").c_str(), target, sizeof target - 1), 0);
      EXPECT_EQ(std::string(target), at.sprites);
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
  EXPECT_EQ(tree(installed.prefix), asInstalled);

  // The arguments reach the game: --help works through the launcher as well.
  const TempFolder startFolder("wordcatch-program");
  const std::string& start = startFolder.path();
  ASSERT_FALSE(start.empty());
  const RunOutcome help =
      runWithoutTerminal({at.launcher, "--help"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.substr(0, USAGE_START.size()), USAGE_START);
  const RunOutcome wrong =
      runWithoutTerminal({at.launcher, "--nope"}, start, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "wordcatch: unknown argument '--nope'; see wordcatch --help\n");
  EXPECT_TRUE(entries(start).empty());
}

// Two first starts at once used to make a link inside the installed sprites (ln -s onto the
// other launcher's fresh link to a folder), and after that most starts failed with "File
// exists"; for a player who does not own the install, with "Permission denied".
TEST(Install, ManyLaunchersStartingAtOnceAllStartAndWriteNothingUnderTheInstall) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const std::vector<std::string> asInstalled = tree(installed.prefix);
  const RunOutcome started = gameWithoutATerminal();
  ASSERT_EQ(started.status, 1) << started.err;

  // Each round starts eight launchers together without a terminal: each makes the state folder
  // ready and starts the game, which then says that it has no terminal. Every other round they
  // find a link to another install's sprites, which they all replace.
  const std::string elsewhere = installed.root + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  const int launchers = 8;
  const std::string many =
      "i=0; while [ $i -lt " + std::to_string(launchers) +
      " ]; do (\"$0\"; echo $? >\"$1/status.$i\") 2>\"$1/err.$i\" & i=$((i + 1)); done; wait";
  struct Player {
    const char* name;
    const passwd* user;  // null for the user running the tests, who owns the install
  };
  std::vector<Player> players = {{"the install's owner", nullptr}};
  if (const passwd* other = otherUser()) {
    players.push_back({"a player who does not own the install", other});
  }
  for (const Player& player : players) {
    SCOPED_TRACE(player.name);
    for (int round = 0; round < 10; round++) {
      SCOPED_TRACE(round);
      const std::string here = installed.root + "/round";
      std::filesystem::remove_all(here);
      const std::string state = here + "/state";
      const std::string out = here + "/out";
      ASSERT_TRUE(makeFolderFor(here, nullptr));
      ASSERT_TRUE(makeFolderFor(state, player.user));
      ASSERT_TRUE(makeFolderFor(out, player.user));
      if (round % 2 == 1) {
        ASSERT_TRUE(makeFolderFor(state + "/wordcatch", player.user));
        ASSERT_EQ(symlink(elsewhere.c_str(), (state + "/wordcatch/sprites").c_str()), 0);
      }
      std::vector<std::string> argv = asUser(player.user);
      argv.insert(argv.end(), {"sh", "-c", many, at.launcher, out});
      const RunOutcome run = runWithoutTerminal(argv, here, {"XDG_STATE_HOME=" + state});
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string errors = out + "/err.";
      const std::string statuses = out + "/status.";
      for (int i = 0; i < launchers; i++) {
        EXPECT_EQ(readFile(errors + std::to_string(i)), started.err) << "launcher " << i;
        EXPECT_EQ(readFile(statuses + std::to_string(i)), std::to_string(started.status) + "\n");
      }
      EXPECT_EQ(tree(state),
                (std::vector<std::string>{"wordcatch", "wordcatch/sprites -> " + at.sprites}));
    }
  }
  EXPECT_EQ(tree(installed.prefix), asInstalled);
  EXPECT_TRUE(entries(elsewhere).empty());
}

// --help through the launcher used to need a writable home: "cannot create the folder", exit 1.
TEST(Install, HelpAndVersionAnswerWithoutAHomeAndWriteNothing) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const std::string home = installed.root + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  const std::string version = std::string("wordcatch ") + WORDCATCH_VERSION + "\n";

  struct Home {
    const char* name;
    std::vector<std::string> environment;
  };
  // No folder can be made under /proc, whoever asks.
  const Home homes[] = {
      {"a home that cannot be written", {"XDG_STATE_HOME", "HOME=/proc/wordcatch-no-home"}},
      {"no HOME at all", {"XDG_STATE_HOME", "HOME"}},
      {"an empty home, which stays empty", {"XDG_STATE_HOME", "HOME=" + home}},
  };
  const std::pair<const char*, std::string> answers[] = {
      {"--help", USAGE_START}, {"-h", USAGE_START}, {"--version", version}, {"-V", version}};
  const std::vector<std::string> asInstalled = tree(installed.prefix);
  for (const Home& h : homes) {
    for (const auto& [option, answer] : answers) {
      SCOPED_TRACE(std::string(h.name) + ", " + option);
      const RunOutcome run = runWithoutTerminal({at.launcher, option}, home, h.environment);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out.substr(0, answer.size()), answer);
      EXPECT_EQ(run.err, "");
    }
  }
  EXPECT_TRUE(entries(home).empty());
  EXPECT_EQ(tree(installed.prefix), asInstalled);
}

// A sprites file or an empty sprites folder left in the state folder used to block the
// installed game for good, with advice meant for the repository (bash scripts/play).
TEST(Install, WhatStandsInPlaceOfTheSpritesLinkGivesWayUnlessItIsThePlayersOwnPictures) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const RunOutcome started = gameWithoutATerminal();
  ASSERT_EQ(started.status, 1) << started.err;

  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;  // puts it at the path; returns whether it did
    bool kept;                                     // the player's own, which stays
  };
  const std::string elsewhere = installed.root + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  const Case cases[] = {
      {"a file",
       [](const std::string& path) {
         writeFile(path, "not pictures\n");
         return true;
       },
       false},
      {"an empty folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; },
       false},
      {"a link to another install",
       [&](const std::string& path) { return symlink(elsewhere.c_str(), path.c_str()) == 0; },
       false},
      {"a link to nothing",
       [&](const std::string& path) {
         return symlink((installed.root + "/gone").c_str(), path.c_str()) == 0;
       },
       false},
      {"a folder of the player's own pictures",
       [](const std::string& path) {
         if (mkdir(path.c_str(), 0755) != 0) {
           return false;
         }
         writeFile(path + "/hashtag-spr.txt", "mine\n");
         return true;
       },
       true},
  };
  const std::string state = installed.root + "/state";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(state);
    ASSERT_TRUE(std::filesystem::create_directories(state + "/wordcatch"));
    const std::string link = state + "/wordcatch/sprites";
    ASSERT_TRUE(c.make(link));
    const RunOutcome run =
        runWithoutTerminal({at.launcher}, installed.root, {"XDG_STATE_HOME=" + state});
    // The game started: it got as far as its terminal.
    EXPECT_EQ(run.status, started.status);
    EXPECT_EQ(run.err, started.err);
    EXPECT_EQ(entries(state + "/wordcatch"), std::vector<std::string>{"sprites"});
    if (c.kept) {
      EXPECT_EQ(tree(link), std::vector<std::string>{"hashtag-spr.txt"});
    } else {
      EXPECT_EQ(std::filesystem::read_symlink(link).string(), at.sprites);
    }
  }
  EXPECT_TRUE(entries(elsewhere).empty());
}

TEST(Install, APlayerWhoseHomeCannotBeWrittenStillPlaysInTheDataFolderWithoutALog) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  // The player cannot write in the install: another user, or its owner once it is read-only.
  const passwd* user = otherUser();
  if (user == nullptr) {
    ASSERT_EQ(chmod(at.data.c_str(), 0555), 0);
  }
  const std::vector<std::string> asInstalled = tree(installed.prefix);
  const std::string start = installed.root + "/start";
  const std::string out = installed.root + "/out";
  ASSERT_TRUE(makeFolderFor(start, nullptr));
  ASSERT_TRUE(makeFolderFor(out, user));
  // No folder can be made under /proc, whoever asks.
  std::string command;
  for (const std::string& word : asUser(user)) {
    command += word + " ";
  }
  command += "env -u XDG_STATE_HOME HOME=/proc/wordcatch-no-home " + quoted(at.launcher) + " 2>" +
             quoted(out + "/err") + "; echo $? >" + quoted(out + "/status");
  {
    Tmux session(command, start);
    ASSERT_TRUE(session.waitFor(showsTitle, 10000)) << joinRows(session.capture());
    // Nothing is said while the game has the screen.
    EXPECT_EQ(readFile(out + "/err"), "");
    session.sendKeys({"q"});
    EXPECT_TRUE(session.waitFor(
        [&](const std::vector<std::string>&) { return !readFile(out + "/status").empty(); },
        10000));
  }
  EXPECT_EQ(readFile(out + "/status"), "0\n");
  // Said once, after the game ended.
  EXPECT_EQ(readFile(out + "/err"),
            "wordcatch: the game ran in " + at.data +
                " without a log: cannot create the folder "
                "/proc/wordcatch-no-home/.local/state/wordcatch (No such file or directory).\n");
  EXPECT_TRUE(entries(start).empty());
  EXPECT_EQ(tree(installed.prefix), asInstalled);

  // A player who could write in the install gets no game there: it would write its log there.
  if (user != nullptr) {
    const RunOutcome run = runWithoutTerminal({at.launcher}, start,
                                              {"XDG_STATE_HOME", "HOME=/proc/wordcatch-no-home"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "wordcatch: there is no folder to play in: cannot create the folder "
              "/proc/wordcatch-no-home/.local/state/wordcatch (No such file or directory)\n");
    EXPECT_EQ(tree(installed.prefix), asInstalled);
  } else {
    chmod(at.data.c_str(), 0755);  // so that the install can be removed
  }
}

// Environments that name no folder of the player's own to play in. Each used to leave
// something behind: a relative HOME made ./.local/state/wordcatch in the folder the game was
// started from; root with another user's HOME (sudo -E, su -m) left root's folders in that
// home, locking the user out of their own ~/.local; a state folder that led into the install
// had the game write log.txt and .local/ there, which then kept the package from being
// removed; and a path longer than the system takes gave the player a stray message of rm's.
// Now the launcher says in its own words why there is no folder, and writes nothing anywhere.
TEST(Install, AStateFolderThatIsNotThePlayersOwnIsRefusedInWordsAndNothingIsWritten) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const std::vector<std::string> asInstalled = tree(installed.prefix);
  const std::string start = installed.root + "/start";
  ASSERT_TRUE(makeFolderFor(start, nullptr));
  const std::string theirs = installed.root + "/their home";
  const passwd* other = otherUser();
  ASSERT_TRUE(makeFolderFor(theirs, other));
  std::string deep = installed.root;
  while (deep.size() < 4200) {
    deep += "/" + std::string(200, 'd');
  }
  const std::string refused = "wordcatch: there is no folder to play in: ";
  const std::string inInstall = " is in the game's install, where nothing is written\n";

  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string said;
    bool onlyForRoot;  // another user's home is only another's when root plays with it
  };
  const std::string data = at.data;
  const std::string dataParent = data.substr(0, data.rfind('/'));
  const Case cases[] = {
      {"HOME=.",
       {"XDG_STATE_HOME", "HOME=."},
       refused + "HOME is not an absolute path (.), and XDG_STATE_HOME is not set to one\n",
       false},
      {"HOME=game",
       {"XDG_STATE_HOME", "HOME=game"},
       refused + "HOME is not an absolute path (game), and XDG_STATE_HOME is not set to one\n",
       false},
      {"XDG_STATE_HOME at the data folder's parent",
       {"XDG_STATE_HOME=" + dataParent},
       refused + "the folder " + data + inInstall,
       false},
      {"HOME in the data folder",
       {"XDG_STATE_HOME", "HOME=" + data},
       refused + "the folder " + data + "/.local/state/wordcatch" + inInstall,
       false},
      {"XDG_STATE_HOME in the installed sprites",
       {"XDG_STATE_HOME=" + at.sprites},
       refused + "the folder " + at.sprites + "/wordcatch" + inInstall,
       false},
      {"another user's HOME",
       {"XDG_STATE_HOME", "HOME=" + theirs},
       refused + theirs + " belongs to another user\n",
       true},
      {"a state folder in another user's home",
       {"XDG_STATE_HOME=" + theirs + "/.local/state"},
       refused + theirs + " belongs to another user\n",
       true},
      {"a path longer than the system takes",
       {"XDG_STATE_HOME=" + deep},
       refused + "the path of the folder is too long (" +
           std::to_string(deep.size() + std::string("/wordcatch").size()) +
           " characters; the system takes " + std::to_string(pathconf("/", _PC_PATH_MAX)) +
           " at most, with the names in it)\n",
       false},
  };
  for (const Case& c : cases) {
    if (c.onlyForRoot && other == nullptr) {
      continue;
    }
    SCOPED_TRACE(c.name);
    const RunOutcome run = runWithoutTerminal({at.launcher}, start, c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.said);
    EXPECT_TRUE(entries(start).empty()) << entries(start).front();
    EXPECT_TRUE(entries(theirs).empty());
    EXPECT_EQ(tree(installed.prefix), asInstalled);
  }
  // Not even the way to the long path was made.
  struct stat made {};
  EXPECT_NE(lstat((installed.root + "/" + std::string(200, 'd')).c_str(), &made), 0);
}

// With the installed pictures gone, the game said there was no sprites/ folder in the state
// folder and advised bash scripts/play from the top of the repository, which an installed game
// has not got.
TEST(Install, AnInstallWhosePicturesAreMissingSaysSoForThatInstall) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  ASSERT_EQ(rename(at.sprites.c_str(), (at.data + "/gone").c_str()), 0);
  const std::string state = installed.root + "/state";
  const RunOutcome run =
      runWithoutTerminal({at.launcher}, installed.root, {"XDG_STATE_HOME=" + state});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "wordcatch: the game's pictures are missing: there is no folder " +
                         at.sprites + ".\nInstall the game again to put them back.\n");
  EXPECT_EQ(run.err.find("scripts/play"), std::string::npos);
  EXPECT_EQ(entries(state).size(), 0u);
}

// The words each ctest call of the build's tests takes from the recipe of a debian/rules target:
// what follows each ARGS+= on its lines.
std::vector<std::string> ctestWordsOfRule(const std::string& rules, const std::string& target) {
  std::vector<std::string> words;
  const size_t start = rules.find("\n" + target + ":");
  if (start == std::string::npos) {
    return words;
  }
  // The recipe: the lines that start with a tab, up to the first that does not.
  size_t line = rules.find('\n', start + 1) + 1;
  while (line < rules.size() && rules[line] == '\t') {
    const size_t end = rules.find('\n', line);
    const std::string text = rules.substr(line, end - line);
    for (size_t at = text.find("ARGS+="); at != std::string::npos;
         at = text.find("ARGS+=", at + 1)) {
      const size_t from = at + 6;
      words.push_back(text.substr(from, text.find_first_of(" \t\\", from) - from));
    }
    line = end == std::string::npos ? rules.size() : end + 1;
  }
  return words;
}

// The names of the build's tests that ctest picks with these words, sorted.
std::vector<std::string> testsPicked(const std::vector<std::string>& words) {
  std::vector<std::string> argv = {"ctest", "--test-dir", WORDCATCH_BUILD_DIR, "-N"};
  argv.insert(argv.end(), words.begin(), words.end());
  const RunOutcome run = runWithoutTerminal(argv, WORDCATCH_BUILD_DIR);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (size_t start = 0; start < run.out.size();) {
    const size_t end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    const size_t mark = line.find(": ");
    if (line.find("Test") != std::string::npos && line.find('#') != std::string::npos &&
        mark != std::string::npos) {
      names.push_back(line.substr(mark + 2));
    }
    start = end == std::string::npos ? run.out.size() : end + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The Debian build runs the quick tests, which need no terminal, and no other: what
// debian/rules hands ctest picks exactly the tests labelled unit.
TEST(Install, TheDebianBuildRunsExactlyTheQuickTests) {
  const std::string rules = readFile(sourceDir() + "/debian/rules");
  const std::vector<std::string> words = ctestWordsOfRule(rules, "override_dh_auto_test");
  ASSERT_FALSE(words.empty()) << "debian/rules hands ctest nothing: every test would run";
  const std::vector<std::string> quick = testsPicked({"--label-regex", "^unit$"});
  ASSERT_GT(quick.size(), 100u);
  EXPECT_EQ(testsPicked(words), quick);
  const std::vector<std::string> terminal = testsPicked({"--label-regex", "^terminal$"});
  ASSERT_FALSE(terminal.empty());
  for (const std::string& name : terminal) {
    EXPECT_EQ(std::find(quick.begin(), quick.end(), name), quick.end()) << name;
  }
}

// The package's check that plays the installed game, debian/tests/plays, started tmux with
// the player's SHELL: for a player whose login shell refuses to run anything (nobody's), or
// who has none, the pane's command never ran. It works whatever SHELL the player has. Here it
// plays this build's install; a stand-in for dpkg-query gives the version it asks for.
TEST(Install, ThePackagesPlayerCheckWorksWhateverShellThePlayerHas) {
  Installed installed;
  ASSERT_FALSE(installed.root.empty());
  ASSERT_EQ(installed.run.status, 0) << installed.run.out << installed.run.err;
  const Layout& at = installed.layout;
  const std::string tools = installed.root + "/tools";
  ASSERT_EQ(mkdir(tools.c_str(), 0755), 0);
  writeFile(tools + "/dpkg-query", std::string("#!/bin/sh\necho '") + WORDCATCH_VERSION + "'\n");
  ASSERT_EQ(chmod((tools + "/dpkg-query").c_str(), 0755), 0);
  const std::string check = installed.root + "/plays";
  writeFile(check, readFile(sourceDir() + "/debian/tests/plays"));
  ASSERT_EQ(chmod(check.c_str(), 0644), 0);
  const std::string path = "PATH=" + tools + ":" + at.bin + ":/usr/bin:/bin";

  struct Case {
    const char* name;
    std::string shell;  // empty: no SHELL at all
    const passwd* user;
  };
  std::vector<Case> cases = {
      {"no SHELL", "", nullptr},
      {"a SHELL that refuses to run anything", "/usr/sbin/nologin", nullptr},
      {"a SHELL that fails", "/bin/false", nullptr},
  };
  if (const passwd* other = otherUser()) {
    cases.push_back({"nobody, with no SHELL", "", other});
    cases.push_back({"nobody, with a SHELL that refuses", "/usr/sbin/nologin", other});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = asUser(c.user);
    argv.insert(argv.end(), {"sh", "-c", "exec sh -s -- \"$1\" <\"$0\"", check,
                             c.user != nullptr ? "--no-home" : ""});
    std::vector<std::string> environment = {path, "TMPDIR=/tmp", "AUTOPKGTEST_TMP"};
    environment.push_back(c.shell.empty() ? "SHELL" : "SHELL=" + c.shell);
    const RunOutcome run = runWithoutTerminal(argv, installed.root, environment);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ok: q quits with status 0"), std::string::npos) << run.out << run.err;
  }
}

TEST(Install, ThePackageAndItsMetadataCarryTheProgramsVersion) {
  const std::string version = WORDCATCH_VERSION;
  const std::string changelog = readFile(sourceDir() + "/debian/changelog");
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')),
            "wordcatch (" + version + ") unstable; urgency=medium");
  EXPECT_NE(readFile(sourceDir() + "/desktop/org.example.wordcatch.metainfo.xml")
                .find("<release version=\"" + version + "\""),
            std::string::npos);
}
