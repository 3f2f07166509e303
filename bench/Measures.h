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

#endif  // BENCH_MEASURES_H
