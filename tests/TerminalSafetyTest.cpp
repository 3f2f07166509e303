#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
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

// The game run by a plain shell (sh -c, not interactive), which leaves the terminal however
// the game left it. The shell shows the terminal's modes before and after, and the status.
std::string plainShell(const std::string& before = "") {
  return "exec sh -c '" + before + "stty -a; echo ----; \"" + WORDCATCH_BINARY +
         "\"; echo status=$?; stty -a; echo done; exec sleep 100000'";
}

// In a screen that starts with a line end, the lines after the first line that starts with
// `from` (after the line end itself when `from` is empty) and before the next line that starts
// with `to`.
std::string between(const std::string& screen, const std::string& from, const std::string& to) {
  size_t start = 1;
  if (!from.empty()) {
    const size_t line = screen.find("\n" + from);
    if (line == std::string::npos) {
      return "";
    }
    start = screen.find('\n', line + 1) + 1;
  }
  const size_t end = screen.find("\n" + to, start - 1);
  return end == std::string::npos ? "" : screen.substr(start, end + 1 - start);
}

// Once the game run by plainShell has ended: its status, the terminal's modes exactly as they
// were before it started, and the pane's flags back to a plain terminal's.
void expectAsItWas(Tmux& session, const std::string& wantedStatus) {
  ASSERT_TRUE(shows(session, "\ndone", 10000)) << text(session);
  const std::string screen = "\n" + text(session);
  EXPECT_NE(screen.find("\nstatus=" + wantedStatus + "\n"), std::string::npos) << screen;
  const std::string before = between(screen, "", "----");
  const std::string after = between(screen, "status=", "done");
  EXPECT_NE(before.find(" icanon"), std::string::npos) << screen;
  EXPECT_EQ(after, before);
  const char* flags[][2] = {{"#{alternate_on}", "0"},       {"#{cursor_flag}", "1"},
                            {"#{keypad_cursor_flag}", "0"}, {"#{keypad_flag}", "0"},
                            {"#{mouse_any_flag}", "0"},     {"#{mouse_standard_flag}", "0"}};
  for (const auto& flag : flags) {
    EXPECT_EQ(session.query(flag[0]), flag[1]) << flag[0];
  }
}

// The game's process id: the child of the shell that runs it.
int gamePid(Tmux& session) {
  const std::string shell = std::to_string(session.pid());
  int pid = 0;
  session.waitFor([&](const std::vector<std::string>&) {
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    return static_cast<bool>(children >> pid);
  });
  return pid;
}

bool logClosed(const std::string& log) {
  const std::string last = "LogManager::shutDown: Log Manager shutting down\n";
  return log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0;
}

long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// The built game on a pseudo-terminal of 80x24 that is not its controlling terminal, in a
// session of its own, so that no signal comes from the terminal.
class GameOnAPty {
 public:
  explicit GameOnAPty(const std::string& directory) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty";
      return;
    }
    pid = fork();
    if (pid == 0) {
      setsid();
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      close(master);
      close(slave);
      if (chdir(directory.c_str()) == 0) {
        setenv("TERM", "screen-256color", 1);
        execl(WORDCATCH_BINARY, WORDCATCH_BINARY, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    close(slave);
  }
  GameOnAPty(const GameOnAPty&) = delete;
  GameOnAPty& operator=(const GameOnAPty&) = delete;
  ~GameOnAPty() {
    closeTerminal();
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Reads what the game writes until the text has come, for up to 10 s.
  bool shows(const std::string& wanted) {
    const auto start = std::chrono::steady_clock::now();
    while (shown.find(wanted) == std::string::npos && millisecondsSince(start) < 10000) {
      pollfd ready{master, POLLIN, 0};
      char chunk[4096];
      if (poll(&ready, 1, 100) > 0) {
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) {
          break;
        }
        shown.append(chunk, static_cast<size_t>(got));
      }
    }
    return shown.find(wanted) != std::string::npos;
  }

  // Stops reading and makes the game repaint whole until it is blocked in a write.
  void fillUp() {
    for (int i = 0; i < 200 && !blockedInWrite(); i++) {
      winsize size{};
      size.ws_col = 80;
      size.ws_row = static_cast<unsigned short>(24 + i % 2);
      ioctl(master, TIOCSWINSZ, &size);
      kill(pid, SIGWINCH);  // which a terminal sends only to the programs it controls
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(blockedInWrite());
  }

  void closeTerminal() {
    if (master >= 0) {
      close(master);
      master = -1;
    }
  }

  // Waits for the game to end; returns whether it did, with its wait status.
  bool endsWithin(int milliseconds, int* status) {
    const auto start = std::chrono::steady_clock::now();
    while (millisecondsSince(start) < milliseconds) {
      if (waitpid(pid, status, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  pid_t pid = -1;

 private:
  bool blockedInWrite() {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    int number = -1;
    return static_cast<bool>(syscall >> number) && number == SYS_write;
  }

  int master = -1;
  std::string shown;
};

// Sends every signal whose default action ends the process, at the start screen or in play.
void signalTheGame(bool inPlay) {
  enum Outcome {
    STOPS,    // the game ends cleanly, then by the signal
    CRASHES,  // the terminal is restored, then the signal ends the game at once
    IGNORED,  // the game goes on: writes that would send it fail instead
  };
  struct Case {
    int signal;
    Outcome outcome;
  };
  const Case cases[] = {
      {SIGPIPE, IGNORED}, {SIGXFSZ, IGNORED}, {SIGUSR1, STOPS},   {SIGUSR2, STOPS},
      {SIGALRM, STOPS},   {SIGVTALRM, STOPS}, {SIGPROF, STOPS},   {SIGXCPU, STOPS},
      {SIGIO, STOPS},     {SIGRTMIN, STOPS},  {SIGTRAP, CRASHES}, {SIGSYS, CRASHES},
  };
  // One case at a time, so that a case that fails stops only itself.
  auto run = [inPlay](const Case& c) {
    Folder folder;
    Tmux session(plainShell(), folder.path);
    ASSERT_TRUE(shows(session, "Level  0")) << text(session);
    if (inPlay) {
      session.sendKeys({"p"});
      ASSERT_TRUE(shows(session, "WELCOME")) << text(session);
    }
    const int game = gamePid(session);
    ASSERT_GT(game, 0);
    ASSERT_EQ(kill(game, c.signal), 0);
    if (c.outcome == IGNORED) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_EQ(text(session).find("status="), std::string::npos) << "the game has gone";
      EXPECT_EQ(session.query("#{alternate_on}"), "1");
      session.sendKeys({"q"});  // gives up in play, and quits at the start screen
      if (inPlay) {
        ASSERT_TRUE(shows(session, "Level  0", 10000)) << text(session);
        session.sendKeys({"q"});
      }
    }
    expectAsItWas(session, c.outcome == IGNORED ? "0" : std::to_string(128 + c.signal));
    EXPECT_EQ(logClosed(readFile(folder.path + "/log.txt")), c.outcome != CRASHES);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(inPlay ? "in play, " : "at the start screen, ") + strsignal(c.signal));
    run(c);
  }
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
  constexpr bool sanitized = true;
#else
  constexpr bool sanitized = false;
#endif
  auto faulted = [](const char* status) { return std::string(sanitized ? "1" : status); };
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
    EXPECT_EQ(logClosed(log), c.logClosed) << log;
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

TEST(TerminalSafety, EverySignalThatWouldEndTheGameAtTheStartScreenRestoresTheTerminal) {
  signalTheGame(false);
}

TEST(TerminalSafety, EverySignalThatWouldEndTheGameInPlayRestoresTheTerminal) {
  signalTheGame(true);
}

TEST(TerminalSafety, QActsSoonAfterAFloodOfInput) {
  struct Case {
    const char* what;
    bool inPlay;
    bool paste;      // 100 KB pasted, or 1,000 arrows typed ahead
    const char* ok;  // what the screen shows once q has acted
    int deadlineMs;  // generous: the figures printed are what counts
  };
  const Case cases[] = {
      // q in play gives up: the game over picture comes.
      {"1,000 arrows in play", true, false, "reached checkpoints are kept", 3000},
      {"100 KB pasted in play", true, true, "reached checkpoints are kept", 10000},
      // q at the start screen quits.
      {"100 KB pasted at the start screen", false, true, "\nstatus=0", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    Tmux session(plainShell(), folder.path);
    ASSERT_TRUE(shows(session, "Level  0")) << text(session);
    if (c.inPlay) {
      session.sendKeys({"p"});
      ASSERT_TRUE(shows(session, "WELCOME")) << text(session);
    }
    const auto start = std::chrono::steady_clock::now();
    if (c.paste) {
      // Letters that mean nothing to the game, so only q acts.
      session.paste(std::string(102400, 'x'));
      session.sendKeys({"q"});
    } else {
      std::vector<std::string> keys(1000, "Up");
      keys.push_back("q");
      session.sendKeys(keys);
    }
    EXPECT_TRUE(shows(session, c.ok, c.deadlineMs)) << text(session);
    const long took = millisecondsSince(start);
    std::cout << "q acted " << took << " ms after " << c.what << "\n";
    RecordProperty(std::string("ms after ") + c.what, static_cast<int>(took));
    if (c.inPlay) {
      ASSERT_TRUE(shows(session, "Level  0", 10000)) << text(session);
      session.sendKeys({"q"});
    }
    expectAsItWas(session, "0");
  }
}

TEST(TerminalSafety, CtrlCWorksAfterAPaste) {
  // A paste used to fill the terminal's input for an hour, so that not even Ctrl-C got in.
  Folder folder;
  Tmux session(SHELL, folder.path);
  startGameFromShell(session);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  const auto start = std::chrono::steady_clock::now();
  session.paste(std::string(102400, 'x'));
  session.sendKeys({"C-c"});
  expectRestoredAfter(session, "130");
  std::cout << "Ctrl-C acted within " << millisecondsSince(start) << " ms after the paste\n";
}

TEST(TerminalSafety, CtrlSIsAnOrdinaryKey) {
  // With flow control on, Ctrl-S stopped the output and the game with it, q and all.
  Folder folder;
  Tmux session(plainShell(), folder.path);
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"C-s", "i"});
  EXPECT_TRUE(shows(session, "HOW TO PLAY")) << text(session);
  session.sendKeys({"C-q", "q"});
  expectAsItWas(session, "0");
  EXPECT_NE(between("\n" + text(session), "", "----").find(" ixon"), std::string::npos)
      << "flow control was on before the game";
}

TEST(TerminalSafety, AFullLogDoesNotEndTheGame) {
  // A file size limit used to end the game with its signal once the log reached it.
  Folder folder;
  Tmux session(plainShell("ulimit -f 8; "), folder.path);  // 8 blocks of 512 bytes
  ASSERT_TRUE(shows(session, "Level  0")) << text(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(shows(session, "WELCOME")) << text(session);
  const std::string log = folder.path + "/log.txt";
  EXPECT_TRUE(session.waitFor(
      [&](const std::vector<std::string>&) { return readFile(log).size() >= 4096; }, 10000));
  EXPECT_EQ(readFile(log).size(), 4096u);
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  session.sendKeys({"q"});
  ASSERT_TRUE(shows(session, "Level  0", 10000)) << text(session);
  session.sendKeys({"q"});
  expectAsItWas(session, "0");
}

TEST(TerminalSafety, ATerminalThatGoesAwayEndsTheGame) {
  // When the other side closes, no hang-up signal comes (the game's terminal is not its
  // controlling terminal), and only reading the terminal tells. The game used to run on.
  Folder folder;
  GameOnAPty game(folder.path);
  ASSERT_TRUE(game.shows("Level  0"));
  game.closeTerminal();
  int status = 0;
  ASSERT_TRUE(game.endsWithin(5000, &status)) << "the game ran on without its terminal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  const std::string log = readFile(folder.path + "/log.txt");
  EXPECT_NE(log.find("InputManager::getInput: The terminal has gone away\n"), std::string::npos)
      << log;
  EXPECT_TRUE(logClosed(log)) << log;
}

TEST(TerminalSafety, ATerminalThatTakesNoOutputStillLetsTwoStopSignalsEndTheGame) {
  // Nobody reads what the game writes: it blocks in a write, so the first SIGTERM cannot end
  // the loop; the second restores what it can and ends the game instead of blocking too.
  Folder folder;
  GameOnAPty game(folder.path);
  ASSERT_TRUE(game.shows("Level  0"));
  game.fillUp();
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(game.endsWithin(5000, &status)) << "the game hung on its blocked terminal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}
