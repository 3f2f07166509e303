#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Scenario.h"
#include "tests/support/Tmux.h"

namespace {

// A fresh folder to play in, with the game's sprites linked in unless told otherwise.
class Folder {
 public:
  explicit Folder(bool withSprites = true) {
    char name[] = "/tmp/wordcatch-safety-XXXXXX";
    if (mkdtemp(name) != nullptr) {
      path = name;
    }
    if (withSprites) {
      const std::string link = path + "/sprites";
      EXPECT_EQ(symlink((sourceDir() + "/sprites").c_str(), link.c_str()), 0);
    }
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    const std::string command = "rm -rf '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path;
};

// What the game left behind, asked of the shell once it has ended: its exit status and the
// terminal's input modes. The markers are spelled in pieces so that the typed command line
// itself never shows them.
const char REPORT[] =
    "echo \"st\"\"atus=$?\"; stty -a | tr \";\" \"\\n\" "
    "| grep -o -E \"(^| )-?(icanon|echo)( |$)\" | tr -d \" \\n\"; echo; echo \"do\"\"ne\"";

// The game run from an interactive shell with job control, as a player runs it: Ctrl-C and
// Ctrl-Z reach the game alone, and fg brings a suspended game back.
const char SHELL[] = "env PS1='$ ' bash --norc --noprofile -i";

void startGameFromShell(Tmux& session, const std::string& prefix = "",
                        const std::string& suffix = "") {
  session.sendKeys({prefix + WORDCATCH_BINARY + suffix, "Enter"});
}

std::string text(Tmux& session) {
  return joinRows(session.capture(false, true));
}

bool shows(Tmux& session, const std::string& wanted, int timeoutMs = 5000) {
  return session.waitFor(
      [&](const std::vector<std::string>&) {
        return text(session).find(wanted) != std::string::npos;
      },
      timeoutMs);
}

// Once the game has gone, asks the shell how it left the terminal.
void expectRestoredAfter(Tmux& session, const std::string& wantedStatus) {
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>&) {
    return session.query("#{alternate_on}") == "0";
  })) << text(session);
  session.sendKeys({REPORT, "Enter"});
  ASSERT_TRUE(shows(session, "done")) << text(session);
  const std::string after = text(session);
  EXPECT_NE(after.find("status=" + wantedStatus), std::string::npos) << after;
  EXPECT_NE(after.find("icanonecho"), std::string::npos) << after;  // neither -icanon nor -echo
  EXPECT_EQ(session.query("#{alternate_on}"), "0");
  EXPECT_EQ(session.query("#{cursor_flag}"), "1");
  EXPECT_EQ(session.query("#{keypad_cursor_flag}"), "0");
  EXPECT_EQ(session.query("#{mouse_standard_flag}"), "0");
}

}  // namespace

TEST(TerminalSafety, WrongTerminalsGetAClearWordAndAFailingStatus) {
  struct Case {
    std::string prefix;  // what runs the game
    std::string suffix;  // and where its input and output go
    int columns;
    int rows;
    std::string message;
  };
  const Case cases[] = {
      {"", "", 60, 20, "needs a terminal of at least 80x24; this one is 60x20."},
      {"", "", 79, 24, "this one is 79x24."},
      {"env TERM=dumb ", "", 80, 24, "TERM is dumb"},
      {"env TERM=no-such-terminal ", "", 80, 24, "unknown terminal type 'no-such-terminal'"},
      {"env -u TERM ", "", 80, 24, "TERM is not set"},
      {"", " </dev/null", 80, 24, "needs a terminal"},
      {"", " >/dev/null", 80, 24, "needs a terminal"},
  };
  for (const Case& c : cases) {
    Folder folder;
    Tmux session(SHELL, folder.path, c.columns, c.rows);
    startGameFromShell(session, c.prefix, c.suffix);
    ASSERT_TRUE(shows(session, "wordcatch: ")) << c.prefix << "\n" << text(session);
    expectRestoredAfter(session, "1");
    const std::string screen = text(session);
    EXPECT_NE(screen.find(c.message), std::string::npos) << c.prefix << "\n" << screen;
  }
}

TEST(TerminalSafety, RunFromTheWrongFolderNamesIt) {
  Folder folder(false);
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "wordcatch: ")) << text(session);
  expectRestoredAfter(session, "1");
  const std::string screen = text(session);
  EXPECT_NE(screen.find("no sprites/ folder in " + folder.path), std::string::npos) << screen;
  EXPECT_NE(screen.find("bash scripts/play"), std::string::npos) << screen;
}

TEST(TerminalSafety, EveryWayOutRestoresTheTerminal) {
  struct Case {
    std::string how;  // tmux keys, or a signal to send
    int signal;
    std::string status;
    bool logClosed;  // the log ends with its shut-down line
  };
  // In a sanitizer build the sanitizer reports a fault itself and exits with status 1, after
  // the game has restored the terminal.
#if defined(__SANITIZE_ADDRESS__)
  const bool sanitized = true;
#else
  const bool sanitized = false;
#endif
  auto faulted = [sanitized](const char* status) { return std::string(sanitized ? "1" : status); };
  const Case cases[] = {
      {"q", 0, "0", true},
      {"C-c", 0, "130", true},
      {"C-\\", 0, "131", true},
      {"", SIGTERM, "143", true},
      {"", SIGHUP, "129", true},
      {"", SIGSEGV, faulted("139"), false},
      {"", SIGBUS, faulted("135"), false},
      {"", SIGFPE, faulted("136"), false},
      {"", SIGABRT, "134", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how.empty() ? "signal " + std::to_string(c.signal) : "keys " + c.how);
    Folder folder;
    Tmux session(SHELL, folder.path);
    startGameFromShell(session);
    ASSERT_TRUE(shows(session, "Level  0")) << text(session);
    if (!c.how.empty()) {
      session.sendKeys({c.how});
    } else {
      // The pane runs a shell that runs the game: signal the game itself.
      const std::string game = "pkill -" + std::to_string(c.signal) + " -x wordcatch -s " +
                               std::to_string(session.pid());
      EXPECT_EQ(std::system(game.c_str()), 0);
    }
    expectRestoredAfter(session, c.status);
    const std::string log = readFile(folder.path + "/log.txt");
    const std::string last = "LogManager::shutDown: Log Manager shutting down\n";
    EXPECT_EQ(
        log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0,
        c.logClosed)
        << log;
    EXPECT_NE(log.find("GameManager::startUp: Log Manager started\n"), std::string::npos);
  }
}

TEST(TerminalSafety, SuspendingRestoresTheTerminalAndResumingRepaints) {
  Folder folder;
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"i"});
  ASSERT_TRUE(shows(session, "HOW TO PLAY")) << text(session);
  const std::vector<std::string> before = session.capture();

  session.sendKeys({"C-z"});
  ASSERT_TRUE(shows(session, "Stopped")) << text(session);
  EXPECT_EQ(session.query("#{alternate_on}"), "0");
  EXPECT_EQ(session.query("#{cursor_flag}"), "1");
  EXPECT_EQ(session.query("#{keypad_cursor_flag}"), "0");

  session.sendKeys({"fg", "Enter"});
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return session.query("#{alternate_on}") == "1" && rows == before;
  })) << joinRows(session.capture());
  EXPECT_EQ(session.query("#{cursor_flag}"), "0");
  session.sendKeys({"i"});
  EXPECT_TRUE(shows(session, "play"));  // keys still work after the resume
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(TerminalSafety, ResizedTerminalIsRepaintedWhole) {
  Folder folder;
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"i"});  // the instructions do not animate
  ASSERT_TRUE(shows(session, "HOW TO PLAY")) << text(session);
  const std::vector<std::string> before = session.capture();

  // Something else writes over blank cells of the picture. The game does not know, so only a
  // repaint of the whole screen takes it away again; each resize must bring one.
  const std::string tty = session.query("#{pane_tty}");
  auto stray = [&] {
    std::ofstream terminal(tty);
    terminal << "\0337\033[1;1HSTRAY\0338" << std::flush;
  };
  auto strayShows = [](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0].compare(0, 5, "STRAY") == 0;
  };
  stray();
  ASSERT_TRUE(session.waitFor(strayShows)) << joinRows(session.capture());
  session.resize(50, 15);
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) {
    return rows.size() == 15 && joinRows(rows).find("Level  0") != std::string::npos &&
           !strayShows(rows);
  })) << joinRows(session.capture());
  stray();
  ASSERT_TRUE(session.waitFor(strayShows)) << joinRows(session.capture());
  session.resize(80, 24);
  EXPECT_TRUE(session.waitFor([&](const std::vector<std::string>& rows) { return rows == before; }))
      << joinRows(session.capture()) << "\nwanted\n"
      << joinRows(before);
  session.sendKeys({"i"});
  EXPECT_TRUE(shows(session, "play"));
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}

TEST(TerminalSafety, EscapeDoesNotStallTheKeysAfterIt) {
  Folder folder;
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  // Curses waits a while after Esc for the rest of a key sequence; the game keeps that wait
  // short, so the i typed right after it shows the instructions long before a second.
  session.sendKeys({"Escape", "i"});
  EXPECT_TRUE(shows(session, "HOW TO PLAY", 700)) << text(session);
}

TEST(TerminalSafety, UnwritableLogLeavesTheScreenAlone) {
  Folder folder;
  ASSERT_EQ(mkdir((folder.path + "/log.txt").c_str(), 0755), 0);
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(shows(session, "WELCOME")) << text(session);
  EXPECT_EQ(text(session).find("Message"), std::string::npos) << text(session);
  session.sendKeys({"q"});
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"q"});
  expectRestoredAfter(session, "0");
}
