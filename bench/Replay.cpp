// The yardsticks for a level's frames: the same screens, recorded once from the game, sent again
// with the game's terminal set-up and nothing of the game around them.
// - Paced like the game loop, each pass reads the terminal as the game does and, as a plain
//   curses loop refreshes its window every pass (the bare loop's way), sends through the game's
//   own sending path (the spans of cells to write into curses' window, then its update) each
//   row's span of cells that differ from the previous screen, found before the loop starts:
//   its processor time is what curses itself needs for the game's screens, with nothing of the
//   game's own work.
// - Unpaced, each pass sends every row of the screen as a player sees it, every blank in the
//   window's own background, and curses finds what changed: its bytes are what plain curses
//   sends for those screens.

#include "bench/Replay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "bench/Measures.h"
#include "bench/Play.h"
#include "engine/GameManager.h"
#include "tests/support/Terminal.h"

namespace {

// Loads the screens and starts the game's terminal set-up on `terminal`, as the bare loop
// does; false when the file holds no more frames than the warm-up or the terminal is not the
// recorded size.
bool startReplay(Recording& recording, const std::string& path, int warmUp, Terminal& terminal) {
  return recording.load(path) && recording.frames > warmUp && startGameTerminal(terminal) &&
         Console::get().getColumns() == recording.columns &&
         Console::get().getRows() == recording.rows;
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

// Every row of a frame, whole.
void sendScreen(const Recording& recording, int frame) {
  const size_t width = static_cast<size_t>(recording.columns);
  const unsigned int* screen =
      recording.cells.data() + width * recording.rows * static_cast<size_t>(frame);
  std::vector<ScreenBuffer::Span> rows;
  rows.reserve(static_cast<size_t>(recording.rows));
  for (int y = 0; y < recording.rows; y++) {
    rows.push_back(
        ScreenBuffer::Span{y, 0, recording.columns, screen + width * static_cast<size_t>(y)});
  }
  Console::get().send(rows, false, 0);
}

}  // namespace

void Recording::capture(const std::vector<unsigned int>& screen, int width, int height,
                        const Console::Look& look, bool plain) {
  columns = width;
  rows = height;
  frames++;
  const ScreenBuffer::Layout& layout = look.layout;
  for (const unsigned int cell : screen) {
    const bool blank = (cell & layout.character) == ' ' && (cell & layout.showsOnBlank) == 0 &&
                       (cell & layout.color) != 0;
    cells.push_back(plain && blank ? look.blank : cell);
  }
}

RecordingConsole::RecordingConsole() : real(Console::get()), width(0) {}

int RecordingConsole::open() {
  const int result = real.open();
  // The window starts cleared, as curses' window does.
  width = real.getColumns();
  window.assign(static_cast<size_t>(width) * real.getRows(), real.getLook().blank);
  return result;
}

size_t RecordingConsole::send(const std::vector<ScreenBuffer::Span>& spans, bool whole,
                              size_t leading) {
  // What the terminal does not take is taken back by the game: the window keeps what it had.
  const size_t sent = real.send(spans, whole, leading);
  for (size_t at = 0; at < sent; at++) {
    const ScreenBuffer::Span& span = spans[at];
    std::copy(span.cells, span.cells + span.length,
              window.begin() + static_cast<std::ptrdiff_t>(span.row) * width + span.column);
  }
  return sent;
}

bool Recording::save(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const int32_t head[] = {columns, rows, frames};
  const bool written =
      std::fwrite(head, sizeof head, 1, file) == 1 &&
      std::fwrite(cells.data(), sizeof(unsigned int), cells.size(), file) == cells.size();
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
    read = std::fread(cells.data(), sizeof(unsigned int), cells.size(), file) == cells.size();
  }
  std::fclose(file);
  return read;
}

Figures recordScreens(int level, bool lastPhase, int frames, const std::string& path) {
  return inChild([=](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    RecordingConsole console;
    Console::use(&console);
    if (level == 0) {
      playStartScreen();
    } else {
      playLevel(level, lastPhase);
    }
    GameManager& game = GameManager::getInstance();
    Recording recording;
    for (int frame = 0; frame < frames; frame++) {
      game.runFrame();
      recording.capture(console.screen(), console.getColumns(), console.getRows(),
                        console.getLook(), false);
    }
    if (recording.save(path)) {
      figures["frames"] = frames;
    }
  });
}

Figures replayLoop(const std::string& path, int warmUp) {
  return inChild([=](Figures& figures) {
    Recording recording;
    Terminal terminal;
    if (!startReplay(recording, path, warmUp, terminal)) {
      return;
    }
    Console& console = Console::get();
    const std::vector<Span> spans = changedSpans(recording);
    std::vector<ScreenBuffer::Span> sent;
    sent.reserve(static_cast<size_t>(recording.rows));
    const size_t width = static_cast<size_t>(recording.columns);
    const size_t cells = width * recording.rows;
    size_t next = 0;
    pacedPasses(figures, warmUp, recording.frames - warmUp, [&](int pass) {
      console.read();
      sent.clear();
      for (; next < spans.size() && spans[next].frame == pass; next++) {
        const Span& span = spans[next];
        sent.push_back(ScreenBuffer::Span{
            span.row, span.column, span.length,
            recording.cells.data() + cells * static_cast<size_t>(pass) +
                width * static_cast<size_t>(span.row) + static_cast<size_t>(span.column)});
      }
      console.send(sent, false, 0);
    });
  });
}

Figures replayBytes(const std::string& path, int warmUp) {
  return inChild([=](Figures& figures) {
    Recording recording;
    Terminal terminal;
    if (!startReplay(recording, path, warmUp, terminal)) {
      return;
    }
    long before = 0;
    for (int frame = 0; frame < recording.frames; frame++) {
      if (frame == warmUp) {
        usleep(100000);
        before = terminal.bytesWritten();
      }
      sendScreen(recording, frame);
    }
    // What curses wrote last may still be on its way.
    usleep(100000);
    const int frames = recording.frames - warmUp;
    figures["bytes_per_frame"] =
        static_cast<double>(terminal.bytesWritten() - before) / static_cast<double>(frames);
  });
}
