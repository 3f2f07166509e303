// What the game writes to its terminal during steady play: bytes per frame, and bytes per
// screen cell that changed from one frame's screen to the next in the terminal emulator. Curses
// sends only what changed, so the ideal is about one byte per changed cell plus the moves of
// the cursor and the colour changes between them. A full repaint would show up as a
// clear-screen sequence and a frame of the whole screen's size.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/Measures.h"
#include "bench/Play.h"
#include "bench/Replay.h"
#include "engine/EventKeyboard.h"
#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "tests/support/Terminal.h"

namespace {

// FNV-1a over every byte the terminal received, to tell two runs' output apart at a glance.
uint32_t checksum(uint32_t hash, const std::string& bytes) {
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
  }
  return hash;
}

// How curses clears the whole screen on this terminal type: home and erase below, or erase all.
const char* const CLEAR_SEQUENCES[] = {"\033[H\033[J", "\033[2J"};

// Whether a player sees the cell change: its character, or the colour or boldness of a
// character. Blanks show only their background (black for every colour), so the game may
// send a blank in whatever colour is in use.
bool seenChanged(const Terminal::Cell& now, const Terminal::Cell& before) {
  if (now.ch != before.ch) {
    return true;
  }
  return now.ch != ' ' && now != before;
}

int occurrences(const std::string& text, const std::string& sequence) {
  int count = 0;
  for (size_t at = text.find(sequence); at != std::string::npos;
       at = text.find(sequence, at + sequence.size())) {
    count++;
  }
  return count;
}

int clears(const std::string& bytes) {
  int count = 0;
  for (const char* sequence : CLEAR_SEQUENCES) {
    count += occurrences(bytes, sequence);
  }
  return count;
}

// The hero's walk while it moves: round a rectangle of 6 by 3 cells, one step every
// STEP_FRAMES frames (about seven a second), so that both kinds of move are in every window.
const int STEP_FRAMES = 4;
const int R = KEY_CODE_RIGHT;
const int D = KEY_CODE_DOWN;
const int L = KEY_CODE_LEFT;
const int U = KEY_CODE_UP;
const int WALK[] = {R, R, R, R, R, R, D, D, D, L, L, L, L, L, L, U, U, U};

void stepHero(int frame) {
  if (frame % STEP_FRAMES != 0) {
    return;
  }
  const int steps = static_cast<int>(sizeof WALK / sizeof WALK[0]);
  EventKeyboard key;
  key.setKey(WALK[(frame / STEP_FRAMES) % steps]);
  InputManager::getInstance().onEvent(&key);
}

}  // namespace

Figures terminalOutput(int level, bool lastPhase, bool moving, const std::string& recordPath) {
  return inChild([=](Figures& figures) {
    const int warmUp = 30;
    const int frames = 300;
    Terminal terminal;
    terminal.attach();
    // Everything the game sends goes on to the terminal as it is; the recorder keeps a copy.
    RecordingConsole console;
    Console::use(&console);
    playLevel(level, lastPhase);
    GameManager& game = GameManager::getInstance();
    Recording recording;
    std::string written = terminal.sync();
    uint32_t hash = checksum(2166136261U, written);
    int startClears = clears(written);
    for (int i = 0; i < warmUp; i++) {
      game.runFrame();
      written = terminal.sync();
      hash = checksum(hash, written);
      startClears += clears(written);
      if (!recordPath.empty()) {
        recording.capture(console.screen(), console.getColumns(), console.getRows(),
                          console.getLook(), true);
      }
    }
    std::vector<Terminal::Cell> previous = terminal.cells();
    long bytes = 0;
    long changed = 0;
    long largest = 0;
    int steadyClears = 0;
    for (int i = 0; i < frames; i++) {
      if (moving) {
        stepHero(i);
      }
      game.runFrame();
      written = terminal.sync();
      hash = checksum(hash, written);
      if (!recordPath.empty()) {
        recording.capture(console.screen(), console.getColumns(), console.getRows(),
                          console.getLook(), true);
      }
      const std::vector<Terminal::Cell> now = terminal.cells();
      for (size_t cell = 0; cell < now.size(); cell++) {
        if (seenChanged(now[cell], previous[cell])) {
          changed++;
        }
      }
      previous = now;
      bytes += static_cast<long>(written.size());
      largest = std::max(largest, static_cast<long>(written.size()));
      steadyClears += clears(written);
    }
    figures["bytes_per_frame"] = static_cast<double>(bytes) / frames;
    figures["bytes_checksum"] = hash;
    figures["changed_cells_per_frame"] = static_cast<double>(changed) / frames;
    figures["bytes_per_changed_cell"] =
        changed == 0 ? 0 : static_cast<double>(bytes) / static_cast<double>(changed);
    figures["largest_frame_bytes"] = static_cast<double>(largest);
    figures["clears_steady"] = steadyClears;
    figures["clears_start"] = startClears;
    figures["screen_cells"] = static_cast<double>(previous.size());
    if (!recordPath.empty() && recording.save(recordPath)) {
      figures["recorded_frames"] = recording.frames;
    }
  });
}
