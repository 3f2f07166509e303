// The yardsticks for a level's frames: the same screens, recorded once from the game, sent again
// by a plain curses loop with the game's terminal set-up.
// - Paced like the game loop, each pass reads one key, writes into curses' window only each
//   row's span of cells that differ from the previous screen (found before the loop starts) and
//   refreshes it when any did: its processor time is what curses itself needs for the game's
//   screens, with nothing of the game's own work.
// - Unpaced, each pass writes the whole screen as a player sees it, every blank in the window's
//   own background, and refreshes: its bytes are what plain curses sends for those screens.

#include "bench/Replay.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "bench/Measures.h"
#include "bench/Play.h"
#include "engine/Clock.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "tests/support/Terminal.h"

#include <curses.h>

static_assert(std::is_same<chtype, unsigned int>::value, "recordings keep curses characters");

namespace {

double rusageMicros() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Starts the game's terminal set-up alone, as the bare loop does; the window, or null.
WINDOW* startCurses() {
  LogManager::getInstance().startUp(true);
  GraphicsManager& graphics = GraphicsManager::getInstance();
  if (graphics.startUp() != 0 || InputManager::getInstance().startUp() != 0) {
    return nullptr;
  }
  return graphics.getBuffer();
}

// Each row's span of cells that differ from the previous frame's, frame after frame; the first
// frame's rows are whole.
struct Span {
  int frame;
  int row;
  int column;
  int length;
};

std::vector<Span> changedSpans(const Recording& recording) {
  std::vector<Span> spans;
  const size_t width = static_cast<size_t>(recording.columns);
  const size_t cells = width * recording.rows;
  for (int frame = 0; frame < recording.frames; frame++) {
    const unsigned int* now = recording.cells.data() + cells * static_cast<size_t>(frame);
    for (int y = 0; y < recording.rows; y++) {
      const unsigned int* row = now + width * static_cast<size_t>(y);
      if (frame == 0) {
        spans.push_back({frame, y, 0, recording.columns});
        continue;
      }
      const unsigned int* before = row - cells;
      int first = -1;
      int last = -1;
      for (int x = 0; x < recording.columns; x++) {
        if (row[x] != before[x]) {
          first = first < 0 ? x : first;
          last = x;
        }
      }
      if (first >= 0) {
        spans.push_back({frame, y, first, last - first + 1});
      }
    }
  }
  return spans;
}

void sendScreen(WINDOW* window, const Recording& recording, int frame) {
  const size_t cells = static_cast<size_t>(recording.columns) * recording.rows;
  const chtype* screen = recording.cells.data() + cells * static_cast<size_t>(frame);
  for (int y = 0; y < recording.rows; y++) {
    mvwaddchnstr(window, y, 0, screen + static_cast<size_t>(y) * recording.columns,
                 recording.columns);
  }
  wrefresh(window);
}

}  // namespace

void Recording::capture(WINDOW* window, bool plain) {
  columns = getmaxx(window);
  rows = getmaxy(window);
  frames++;
  const chtype cleared = getbkgd(window);
  std::vector<chtype> row(static_cast<size_t>(columns) + 1);
  for (int y = 0; y < rows; y++) {
    mvwinchnstr(window, y, 0, row.data(), columns);
    for (int x = 0; x < columns; x++) {
      const chtype cell = row[static_cast<size_t>(x)];
      const bool blank = (cell & A_CHARTEXT) == ' ' &&
                         (cell & (A_REVERSE | A_UNDERLINE | A_STANDOUT)) == 0 &&
                         (cell & A_COLOR) != 0;
      cells.push_back(plain && blank ? cleared : cell);
    }
  }
}

bool Recording::save(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const int32_t head[] = {columns, rows, frames};
  const bool written =
      std::fwrite(head, sizeof head, 1, file) == 1 &&
      std::fwrite(cells.data(), sizeof(chtype), cells.size(), file) == cells.size();
  return std::fclose(file) == 0 && written;
}

bool Recording::load(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  int32_t head[3] = {};
  bool read =
      std::fread(head, sizeof head, 1, file) == 1 && head[0] > 0 && head[1] > 0 && head[2] > 0;
  if (read) {
    columns = head[0];
    rows = head[1];
    frames = head[2];
    cells.resize(static_cast<size_t>(head[0]) * static_cast<size_t>(head[1]) *
                 static_cast<size_t>(head[2]));
    read = std::fread(cells.data(), sizeof(chtype), cells.size(), file) == cells.size();
  }
  std::fclose(file);
  return read;
}

Figures recordScreens(int level, bool lastPhase, int frames, const std::string& path) {
  return inChild([=](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    if (level == 0) {
      playStartScreen();
    } else {
      playLevel(level, lastPhase);
    }
    GameManager& game = GameManager::getInstance();
    WINDOW* window = GraphicsManager::getInstance().getBuffer();
    Recording recording;
    for (int frame = 0; frame < frames; frame++) {
      game.runFrame();
      recording.capture(window, false);
    }
    if (recording.save(path)) {
      figures["frames"] = frames;
    }
  });
}

Figures replayLoop(const std::string& path, int warmUp) {
  return inChild([=](Figures& figures) {
    Recording recording;
    if (!recording.load(path) || recording.frames <= warmUp) {
      return;
    }
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    WINDOW* window = startCurses();
    if (window == nullptr || getmaxx(window) != recording.columns ||
        getmaxy(window) != recording.rows) {
      return;
    }
    const std::vector<Span> spans = changedSpans(recording);
    const size_t width = static_cast<size_t>(recording.columns);
    const size_t cells = width * recording.rows;
    size_t next = 0;
    double start = 0;
    Clock clock;
    for (int pass = 0; pass < recording.frames; pass++) {
      if (pass == warmUp) {
        start = rusageMicros();
      }
      clock.delta();
      wgetch(stdscr);
      const size_t first = next;
      for (; next < spans.size() && spans[next].frame == pass; next++) {
        const Span& span = spans[next];
        mvwaddchnstr(window, span.row, span.column,
                     recording.cells.data() + cells * static_cast<size_t>(pass) +
                         width * static_cast<size_t>(span.row) + static_cast<size_t>(span.column),
                     span.length);
      }
      if (next != first) {
        wrefresh(window);
      }
      const long rest = 33 - clock.split();
      if (rest > 0) {
        usleep(static_cast<useconds_t>(rest * 1000));
      }
    }
    const int passes = recording.frames - warmUp;
    figures["cpu_us_per_pass"] = (rusageMicros() - start) / passes;
    figures["passes"] = passes;
  });
}

Figures replayBytes(const std::string& path, int warmUp) {
  return inChild([=](Figures& figures) {
    Recording recording;
    if (!recording.load(path) || recording.frames <= warmUp) {
      return;
    }
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    WINDOW* window = startCurses();
    if (window == nullptr || getmaxx(window) != recording.columns ||
        getmaxy(window) != recording.rows) {
      return;
    }
    long before = 0;
    for (int frame = 0; frame < recording.frames; frame++) {
      if (frame == warmUp) {
        usleep(100000);
        before = terminal.bytesWritten();
      }
      sendScreen(window, recording, frame);
    }
    // What curses wrote last may still be on its way.
    usleep(100000);
    const int frames = recording.frames - warmUp;
    figures["bytes_per_frame"] =
        static_cast<double>(terminal.bytesWritten() - before) / static_cast<double>(frames);
  });
}
