#ifndef BENCH_MEASURES_H
#define BENCH_MEASURES_H

#include <string>
#include <vector>

#include "bench/Harness.h"

struct Measured {
  std::string name;
  Figures figures;  // empty when the measurement failed
};

// Frame costs under Google Benchmark (FrameBenchmark.cpp): "level 3", "level 9", "level 10",
// "level 11 last phase", "world 1000", "world 5000". Figures: cpu_us and real_us per frame,
// objects, and bytes_per_frame for levels or update_us and draw_us for worlds.
std::vector<Measured> frameBenchmarks();

// What the terminal receives during steady play of a level (OutputBenchmark.cpp), with the
// hero standing or, when `moving`, walking round a small rectangle: figures bytes_per_frame,
// changed_cells_per_frame, bytes_per_changed_cell, largest_frame_bytes, clears_steady
// (clear-screen sequences while playing) and clears_start (before). With a `recordPath`, the
// screens as a player sees them, the 30 settling frames and then the measured ones, are
// recorded there for replayBytes.
Figures terminalOutput(int level, bool lastPhase, bool moving = false,
                       const std::string& recordPath = std::string());

// The curses replays of recorded screens (Replay.cpp). recordScreens plays `frames` frames of a
// level (0: the start screen) and records what curses' window held after each; replayLoop
// sends them again paced like the game loop with the game's terminal set-up, cpu_us_per_pass
// over the passes after `warmUp`; replayBytes sends them unpaced and counts bytes_per_frame
// after `warmUp`.
Figures recordScreens(int level, bool lastPhase, int frames, const std::string& path);
Figures replayLoop(const std::string& path, int warmUp);
Figures replayBytes(const std::string& path, int warmUp);

// The real paced loop (ProgramBenchmark.cpp): cpu_us_per_frame, period_mean_ms, period_sd_ms,
// period_min_ms and period_max_ms over 300 frames of the level; level 0 is the start screen,
// `lastPhase` level 11's final boss in its last phase.
Figures pacedLoop(int level, bool lastPhase = false);

// The yardstick for the paced loop (BareLoop.cpp): cpu_us_per_pass of a bare 30 Hz curses loop
// with the game's terminal set-up, over 300 passes.
Figures bareLoop();

// Resident memory of a program on a pseudo-terminal after a few seconds of running
// (ProgramBenchmark.cpp): hwm_kib and rss_kib.
Figures residentMemory(const std::string& program, const std::vector<std::string>& arguments);

// Exec to the first frame on screen of the game, over several starts (ProgramBenchmark.cpp):
// median_ms and max_ms.
Figures startUp(const std::string& program);

// One run behind a slow line (SlowLine.cpp): the game on a pseudo-terminal whose output a relay
// delivers at `bytesPerSecond` (0: as fast as it comes) through an unbounded queue into a
// terminal emulator. Level 0 is the start screen, where p is pressed once the title shows;
// otherwise the level as wordcatch_level plays it, with the hero walked by a key every 150 ms.
// `ptySpeed` sets the pseudo-terminal's speed to the line's (9600 or 2400 baud); otherwise it
// keeps its default. Figures: key_median_ms, key_p95_ms, keys_unseen, catch_up_ms (from the
// last key until the screen shows it with the queue empty), bytes_per_second (written while
// the keys come), queue_max_after_5s, queue_end; for the start screen title_shown_ms and
// p_to_level_ms. A time of -1 was not reached. The queue every 100 ms goes to `seriesFile`.
struct SlowLineRun {
  int level;
  bool lastPhase;
  double bytesPerSecond;
  bool ptySpeed;
  std::string seriesFile;
};
Figures slowLine(const SlowLineRun& run);
// The fixed-seed level through libvterm in process, 300 frames with the hero walking, once
// with a terminal that answers every status request before the next frame and once with one
// that answers none (every frame sent): same_bytes and same_screens are 1 when the two runs'
// output (requests left out) and screens after every frame are identical; requests counts
// those sent to the answering terminal.
Figures fastLineFrames(int level, bool lastPhase);

#endif  // BENCH_MEASURES_H
