// The game behind a slow line: its pseudo-terminal's output goes through a relay that delivers
// it at a line's rate, through an unbounded queue (as a relay with large buffers keeps it), into
// a terminal emulator that answers whatever the game asks of the terminal at once. Keys go the
// other way at once, every 150 ms, walking the hero along a snake of rows. Measured: how long
// each step takes to show, the queue over time, how long the screen takes to catch up once the
// keys stop, and from the start screen, how long p takes to show the first level.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <vterm.h>

#include "bench/Measures.h"
#include "bench/Play.h"
#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "tests/support/Terminal.h"

namespace {

const int COLUMNS = 80;
const int ROWS = 24;
const double KEY_PERIOD_MS = 150;
const int KEY_COUNT = 80;
const int RUN_LENGTH = 30;  // steps along a row before the walk goes down one
const double FIRST_KEY_MS = 3000;
const double LATEST_FIRST_KEY_MS = 20000;
const double CATCH_UP_LIMIT_MS = 10000;
const double TITLE_LIMIT_MS = 15000;
const double LEVEL_LIMIT_MS = 30000;
const int HERO_COLOR = 3;  // the hero is a yellow '#'

// The screen as the emulator holds it, and what it sends back.
struct Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int master = -1;
  long answered = 0;  // bytes the emulator sent back
};

void writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t done = write(fd, bytes, length);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return;
    }
    bytes += done;
    length -= static_cast<size_t>(done);
  }
}

void answer(const char* bytes, size_t length, void* user) {
  Emulator* emulator = static_cast<Emulator*>(user);
  emulator->answered += static_cast<long>(length);
  writeAll(emulator->master, bytes, length);
}

VTermScreenCell cellAt(const Emulator& emulator, int x, int y) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(emulator.screen, VTermPos{y, x}, &cell);
  return cell;
}

bool isHero(const VTermScreenCell& cell) {
  return cell.chars[0] == '#' && VTERM_COLOR_IS_INDEXED(&cell.fg) &&
         cell.fg.indexed.idx == HERO_COLOR;
}

// The hero's column on the row, -1 when it does not show there.
int heroOnRow(const Emulator& emulator, int y) {
  for (int x = 0; x < COLUMNS; x++) {
    if (isHero(cellAt(emulator, x, y))) {
      return x;
    }
  }
  return -1;
}

bool findHero(const Emulator& emulator, int* x, int* y) {
  for (int row = 0; row < ROWS; row++) {
    const int column = heroOnRow(emulator, row);
    if (column >= 0) {
      *x = column;
      *y = row;
      return true;
    }
  }
  return false;
}

bool rowHas(const Emulator& emulator, int y, const char* text) {
  std::string row;
  for (int x = 0; x < COLUMNS; x++) {
    const uint32_t ch = cellAt(emulator, x, y).chars[0];
    row += ch >= 32 && ch < 127 ? static_cast<char>(ch) : ' ';
  }
  return row.find(text) != std::string::npos;
}

bool screenHas(const Emulator& emulator, const char* text) {
  for (int y = 0; y < ROWS; y++) {
    if (rowHas(emulator, y, text)) {
      return true;
    }
  }
  return false;
}

// The walk is a snake, so that no two steps leave the hero in the same cell: along a row,
// one down, back along the next row, one down, and so on.
VTermKey keyOf(int step) {
  const int lap = step % (2 * RUN_LENGTH + 2);
  if (lap < RUN_LENGTH) {
    return VTERM_KEY_RIGHT;
  }
  if (lap == RUN_LENGTH || lap == 2 * RUN_LENGTH + 1) {
    return VTERM_KEY_DOWN;
  }
  return VTERM_KEY_LEFT;
}

// The cell step i leaves the hero in, counted from where it stood.
void offsetAfter(int step, int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  for (int i = 0; i <= step; i++) {
    const VTermKey key = keyOf(i);
    *dx += key == VTERM_KEY_RIGHT ? 1 : key == VTERM_KEY_LEFT ? -1 : 0;
    *dy += key == VTERM_KEY_DOWN ? 1 : 0;
  }
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return -1;
  }
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  return values[at];
}

pid_t spawnOnPty(const SlowLineRun& run, int* master) {
  winsize size{};
  size.ws_row = ROWS;
  size.ws_col = COLUMNS;
  int slave = -1;
  if (openpty(master, &slave, nullptr, nullptr, &size) != 0) {
    return -1;
  }
  if (run.ptySpeed) {
    termios modes{};
    tcgetattr(slave, &modes);
    const speed_t speed = run.bytesPerSecond >= 960 ? B9600 : B2400;
    cfsetospeed(&modes, speed);
    cfsetispeed(&modes, speed);
    tcsetattr(slave, TCSANOW, &modes);
  }
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) {
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    const int log = open("/dev/null", O_WRONLY);
    dup2(log, STDERR_FILENO);
    close(*master);
    setenv("TERM", "screen-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("COLUMNS");
    unsetenv("LINES");
    std::vector<std::string> words;
    if (run.level == 0) {
      words.push_back(WORDCATCH_GAME);
    } else {
      words.push_back(binaryDir() + "/wordcatch_level");
      words.push_back(std::to_string(run.level));
      if (run.lastPhase) {
        words.push_back("last");
      }
    }
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
      argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(slave);
  fcntl(*master, F_SETFL, fcntl(*master, F_GETFL) | O_NONBLOCK);
  return pid;
}

}  // namespace

Figures slowLine(const SlowLineRun& run) {
  return inChild(
      [=](Figures& figures) {
        Emulator emulator;
        const pid_t pid = spawnOnPty(run, &emulator.master);
        if (pid < 0) {
          return;
        }
        emulator.vt = vterm_new(ROWS, COLUMNS);
        vterm_set_utf8(emulator.vt, 1);
        vterm_output_set_callback(emulator.vt, &answer, &emulator);
        emulator.screen = vterm_obtain_screen(emulator.vt);
        vterm_screen_reset(emulator.screen, 1);

        const bool fast = run.bytesPerSecond <= 0;
        std::string queue;  // written by the game, not yet delivered
        size_t head = 0;
        double allowance = 0;  // bytes the line may deliver now
        long written = 0;
        long delivered = 0;
        const double start = wallMicros();
        double last = start;
        auto now = [&] { return (wallMicros() - start) / 1000.0; };

        std::vector<double> queueSeries;  // bytes waiting, every 100 ms
        double nextSample = 0;
        double maxQueueAfterStart = 0;

        // The walk.
        int heroX = -1;
        int heroY = -1;
        int startX = -1;
        int startY = -1;
        std::vector<double> sentAt;
        std::vector<double> shownAt;
        int shownStep = -1;  // the latest step the screen has shown
        double lastKeyShown = -1;
        double caughtUp = -1;
        double firstKeyMs = FIRST_KEY_MS;
        double drawnAt = -1;  // the level's first picture has been shown
        double keysDone = -1;
        long writtenAtKeys = 0;
        long writtenAtEnd = 0;

        // From the start screen: p, then the first level.
        double titleShown = -1;
        double titleDrawn = -1;
        double pPressed = -1;
        double levelShown = -1;

        bool finished = false;
        while (!finished) {
          pollfd ready{emulator.master, POLLIN, 0};
          poll(&ready, 1, 1);
          char chunk[65536];
          for (;;) {
            const ssize_t got = read(emulator.master, chunk, sizeof chunk);
            if (got <= 0) {
              break;
            }
            queue.append(chunk, static_cast<size_t>(got));
            written += got;
          }
          const double wall = wallMicros();
          const double t = now();
          size_t deliver = queue.size() - head;
          if (!fast) {
            allowance = std::min(allowance + run.bytesPerSecond * (wall - last) / 1e6,
                                 run.bytesPerSecond * 0.01 + 1);
            deliver = std::min(deliver, static_cast<size_t>(allowance));
            allowance -= static_cast<double>(deliver);
          }
          last = wall;
          if (deliver > 0) {
            vterm_input_write(emulator.vt, queue.data() + head, deliver);
            head += deliver;
            delivered += static_cast<long>(deliver);
            if (head > (1 << 20)) {
              queue.erase(0, head);
              head = 0;
            }
          }
          const double waiting = static_cast<double>(queue.size() - head);
          if (t >= nextSample) {
            queueSeries.push_back(waiting);
            nextSample += 100;
          }
          if (t >= 5000) {
            maxQueueAfterStart = std::max(maxQueueAfterStart, waiting);
          }

          if (run.level == 0) {
            // The title is up once its picture's edge and the level display both show.
            if (titleShown < 0 && deliver > 0 && screenHas(emulator, "+-----*-----*") &&
                screenHas(emulator, "Level")) {
              titleShown = t;
            }
            // p once the title's first picture has all been shown (nothing waits on the line),
            // as a player would press it; a line that never empties gets it at 20 s.
            if (titleShown >= 0 && titleDrawn < 0 && waiting == 0) {
              titleDrawn = t;
            }
            if (titleShown >= 0 && pPressed < 0 && t >= std::max(titleShown + 2000, 3000.0) &&
                (titleDrawn >= 0 || t >= LATEST_FIRST_KEY_MS)) {
              vterm_keyboard_unichar(emulator.vt, 'p', VTERM_MOD_NONE);
              pPressed = t;
            }
            if (pPressed >= 0 && levelShown < 0 && deliver > 0 &&
                !screenHas(emulator, "+-----*-----*") && findHero(emulator, &heroX, &heroY)) {
              levelShown = t;
              finished = true;
            }
            if ((titleShown < 0 && t > TITLE_LIMIT_MS) ||
                (pPressed >= 0 && t - pPressed > LEVEL_LIMIT_MS)) {
              finished = true;
            }
          } else {
            if (deliver > 0) {
              // Before the keys, anywhere; then on the few rows the walk goes down.
              heroX = -1;
              if (startY < 0) {
                findHero(emulator, &heroX, &heroY);
              } else {
                for (int row = startY; row < std::min(ROWS, startY + 4) && heroX < 0; row++) {
                  heroX = heroOnRow(emulator, row);
                  heroY = row;
                }
              }
            }
            const int keysSent = static_cast<int>(sentAt.size());
            // The player starts once the level is drawn (its hero shows and nothing waits on
            // the line), at 3 s at the earliest: at 2400 baud a level's first picture alone
            // takes several seconds. A line that never empties gets the keys at 20 s.
            if (startX < 0 && keysSent == 0) {
              if (drawnAt < 0 && heroX >= 0 && waiting == 0) {
                drawnAt = t;
              }
              firstKeyMs = drawnAt >= 0 ? std::max(FIRST_KEY_MS, drawnAt) : LATEST_FIRST_KEY_MS;
            }
            if (startX < 0 && keysSent == 0 && t >= firstKeyMs) {
              // The hero may not show yet on a slow line: it starts in column 7, mid-screen.
              startX = heroX >= 0 ? heroX : 7;
              startY = heroX >= 0 ? heroY : 12;
            }
            if (startX >= 0 && keysSent < KEY_COUNT && t >= firstKeyMs + keysSent * KEY_PERIOD_MS) {
              if (keysSent == 0) {
                writtenAtKeys = written;
              }
              vterm_keyboard_key(emulator.vt, keyOf(keysSent), VTERM_MOD_NONE);
              sentAt.push_back(t);
              shownAt.push_back(-1);
              if (keysSent + 1 == KEY_COUNT) {
                keysDone = t;
                writtenAtEnd = written;
              }
            }
            // The screen shows step j when the hero stands where step j leaves it; steps show
            // in order, and one that never showed on its own is seen with a later one.
            if (deliver > 0 && heroX >= 0 && startX >= 0) {
              for (int step = shownStep + 1; step < static_cast<int>(sentAt.size()); step++) {
                int dx = 0;
                int dy = 0;
                offsetAfter(step, &dx, &dy);
                if (startX + dx == heroX && startY + dy == heroY) {
                  for (int seen = shownStep + 1; seen <= step; seen++) {
                    shownAt[seen] = t;
                  }
                  shownStep = step;
                  break;
                }
              }
            }
            if (keysDone >= 0 && shownStep == KEY_COUNT - 1 && lastKeyShown < 0) {
              lastKeyShown = t;
            }
            if (lastKeyShown >= 0 && caughtUp < 0 && waiting == 0) {
              caughtUp = t;
              finished = true;
            }
            if (keysDone >= 0 && t - keysDone > CATCH_UP_LIMIT_MS) {
              finished = true;
            }
          }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        vterm_free(emulator.vt);

        figures["written"] = static_cast<double>(written);
        figures["delivered"] = static_cast<double>(delivered);
        figures["queue_max_after_5s"] = maxQueueAfterStart;
        figures["queue_end"] = queueSeries.empty() ? 0 : queueSeries.back();
        if (run.level == 0) {
          figures["title_shown_ms"] = titleShown;
          figures["p_to_level_ms"] = pPressed >= 0 && levelShown >= 0 ? levelShown - pPressed : -1;
          figures["p_pressed_ms"] = pPressed;
        } else {
          std::vector<double> delays;
          int unseen = 0;
          for (size_t step = 0; step < sentAt.size(); step++) {
            if (shownAt[step] < 0) {
              unseen++;
            } else {
              delays.push_back(shownAt[step] - sentAt[step]);
            }
          }
          // A step never shown counts as later than any shown one.
          for (int i = 0; i < unseen; i++) {
            delays.push_back(1e9);
          }
          figures["key_median_ms"] = percentile(delays, 0.5);
          figures["key_p95_ms"] = percentile(delays, 0.95);
          figures["keys_unseen"] = unseen;
          figures["first_key_ms"] = sentAt.empty() ? -1 : sentAt[0];
          figures["catch_up_ms"] = caughtUp >= 0 ? caughtUp - keysDone : -1;
          if (keysDone > 0) {
            figures["bytes_per_second"] =
                static_cast<double>(writtenAtEnd - writtenAtKeys) * 1000 / (keysDone - sentAt[0]);
          }
        }
        if (!run.seriesFile.empty()) {
          std::ofstream series(run.seriesFile);
          for (size_t i = 0; i < queueSeries.size(); i++) {
            series << i * 100 << ' ' << queueSeries[i] << '\n';
          }
        }
      },
      300);
}

Figures fastLineFrames(int level, bool lastPhase) {
  // Each run in a process of its own; the two are compared frame by frame.
  auto play = [=](bool answering) {
    return inChild([=](Figures& figures) {
      Terminal terminal;
      terminal.keepAnswers(answering);
      terminal.attach();
      playLevel(level, lastPhase);
      GameManager& game = GameManager::getInstance();
      unsigned long bytesDigest = 1469598103934665603UL;
      unsigned long screenDigest = 1469598103934665603UL;
      long requests = 0;
      const std::string request = "\033[5n";
      for (int frame = 0; frame < 300; frame++) {
        if (frame % 4 == 0) {
          EventKeyboard key;
          key.setKey(frame % 72 < 36 ? KEY_CODE_RIGHT : KEY_CODE_LEFT);
          InputManager::getInstance().onEvent(&key);
        }
        game.runFrame();
        std::string bytes = terminal.sync();
        for (size_t at = bytes.find(request); at != std::string::npos; at = bytes.find(request)) {
          bytes.erase(at, request.size());
          requests++;
        }
        for (const char byte : bytes) {
          bytesDigest = (bytesDigest ^ static_cast<unsigned char>(byte)) * 1099511628211UL;
        }
        for (const Terminal::Cell& cell : terminal.cells()) {
          const unsigned long value = static_cast<unsigned long>(cell.ch) * 131 +
                                      static_cast<unsigned long>(cell.color + 1) * 7 +
                                      (cell.bold ? 1 : 0);
          screenDigest = (screenDigest ^ value) * 1099511628211UL;
        }
        // The terminal answers at once: before the game's next frame reads its keys.
        if (answering) {
          terminal.sendAnswers();
        }
      }
      // Digests as two halves, each exact in a double.
      figures["bytes_high"] = static_cast<double>(bytesDigest >> 32);
      figures["bytes_low"] = static_cast<double>(bytesDigest & 0xffffffffUL);
      figures["screen_high"] = static_cast<double>(screenDigest >> 32);
      figures["screen_low"] = static_cast<double>(screenDigest & 0xffffffffUL);
      figures["requests"] = static_cast<double>(requests);
    });
  };
  const Figures answered = play(true);
  const Figures silent = play(false);
  Figures figures;
  if (answered.empty() || silent.empty()) {
    return figures;
  }
  auto same = [&](const char* high, const char* low) {
    return answered.at(high) == silent.at(high) && answered.at(low) == silent.at(low);
  };
  figures["same_bytes"] = same("bytes_high", "bytes_low") ? 1 : 0;
  figures["same_screens"] = same("screen_high", "screen_low") ? 1 : 0;
  figures["requests"] = answered.at("requests");
  return figures;
}
