// Runs every measurement, each in a process of its own, and prints one table of the figures
// with their goals. Google Benchmark flags (such as --benchmark_min_time) are passed on.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Measures.h"

namespace {

// Microseconds, the unit of the cpu_us figures; the level goal derived from it is 33000 / 100 =
// 330 us a frame.
const double FRAME_BUDGET_US = 33000;
const double LEVEL_FRAME_GOAL_US = FRAME_BUDGET_US / 100;
// 4.7 MiB comes to 4812.8 KiB. The table prints the goal rounded, as 4813, while the verdict
// compares against the unrounded value.
const double MEMORY_GOAL_KIB = 4.7 * 1024;
const double START_UP_GOAL_MS = 50;
// Allowed either side of 33 ms, limits included: a mean of 32.5 or 33.5 ms still meets the goal.
const double PERIOD_TOLERANCE_MS = 0.5;

struct Row {
  std::string figure;
  std::string goal;
  std::string measured;
  std::string verdict;  // "met", "missed", or empty for a figure without a goal
};

// The section functions append here through add() and failed(), and printTable() reads it once at
// the end, because the column widths depend on all the rows. Rows print in the order they were
// added.
std::vector<Row> rows;

// The parameters are doubles, so integer counts are converted on the way in. Each pattern
// therefore needs floating-point conversions such as %.0f, as many as there are values. Text
// beyond the buffer is cut off by snprintf, not written past its end.
std::string format(const char* pattern, double value) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string format(const char* pattern, double first, double second) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, first, second);
  return text;
}

std::string format(const char* pattern, double first, double second, double third) {
  char text[192];
  std::snprintf(text, sizeof text, pattern, first, second, third);
  return text;
}

bool has(const Figures& figures, const char* name) {
  return figures.find(name) != figures.end();
}

// A missing figure reads as -1. That would pass an upper limit such as "<= 300", so callers either
// test has() first or also require the value to be at least 0.
double get(const Figures& figures, const char* name) {
  const auto found = figures.find(name);
  return found == figures.end() ? -1 : found->second;
}

// With checked false the verdict stays empty and met is ignored, so callers may pass any value for
// it.
void add(const std::string& figure, const std::string& goal, const std::string& measured,
         bool checked, bool met) {
  rows.push_back({figure, goal, measured, checked ? (met ? "met" : "missed") : ""});
}

// The verdict is "missed" even when the goal is empty, so a measurement that gave nothing stands
// out from a figure that merely has no goal.
void failed(const std::string& figure, const std::string& goal) {
  rows.push_back({figure, goal, "measurement failed", "missed"});
}

// Returns a reference into the caller's vector, which must outlive it. For an unknown name it
// refers to the static empty set, so has() is then false for every figure and the caller reports a
// failed measurement.
const Figures& find(const std::vector<Measured>& all, const std::string& name) {
  static const Figures none;
  for (const Measured& measured : all) {
    if (measured.name == name) {
      return measured.figures;
    }
  }
  return none;
}

void frameRows(const std::vector<Measured>& frames) {
  const std::string goal = format("<= %.0f us (1%% of 33 ms)", LEVEL_FRAME_GOAL_US);
  // The first string is the key and must match a name given in frameBenchmarks() exactly, or the
  // row reads as failed. The second is only the label shown in the table.
  const char* levels[][2] = {
      {"level 3", "Frame, level 3 at its start"},
      {"level 9", "Frame, level 9 at its start"},
      {"level 10", "Frame, level 10 at its start"},
      {"level 11 last phase", "Frame, level 11, final boss's last phase"},
  };
  for (const auto& level : levels) {
    const Figures& figures = find(frames, level[0]);
    if (!has(figures, "cpu_us")) {
      failed(level[1], goal);
      continue;
    }
    const double cpu = get(figures, "cpu_us");
    add(level[1], goal,
        format("%.1f us (%.0f objects, %.0f bytes)", cpu, get(figures, "objects"),
               get(figures, "bytes_per_frame")),
        true, cpu <= LEVEL_FRAME_GOAL_US);
  }

  const Figures& small = find(frames, "world 1000");
  const Figures& large = find(frames, "world 5000");
  // The growth row divides one world's figures by the other's, so without both of them a single
  // failed row replaces all the world rows.
  if (!has(small, "cpu_us") || !has(large, "cpu_us")) {
    failed("Worlds of 1,000 and 5,000 objects", "");
    return;
  }
  for (const Figures* world : {&small, &large}) {
    // The loop runs over pointers to the two references, so comparing addresses tells which world
    // this is. Only the larger one is held to the 33 ms budget; the smaller is there for
    // comparison.
    const bool full = world == &large;
    const double cpu = get(*world, "cpu_us");
    add(full ? "Frame, world of 5,000 objects" : "Frame, world of 1,000 objects",
        full ? "<= 33 ms" : "", format("%.2f ms", cpu / 1000), full, cpu <= FRAME_BUDGET_US);
    add(full ? "  of which update / draw, 5,000" : "  of which update / draw, 1,000", "",
        format("%.2f ms / %.2f ms", get(*world, "update_us") / 1000, get(*world, "draw_us") / 1000),
        false, false);
  }
  // Five times the objects give about x5 where the cost is proportional to their number, and about
  // x25 where it grows with the square. Comparing the three factors shows whether update or draw
  // drives the growth of the frame.
  add("Growth 1,000 -> 5,000: frame / update / draw", "",
      format("x%.1f / x%.1f / x%.1f", get(large, "cpu_us") / get(small, "cpu_us"),
             get(large, "update_us") / get(small, "update_us"),
             get(large, "draw_us") / get(small, "draw_us")),
      false, false);
}

// The bytes the game sends for a level's screens against what plain curses sends for the same
// screens, measured in the same run: each level's frames are recorded as a player sees them and
// sent again by a curses loop with the game's terminal set-up that draws every blank in the
// window's own background. The game's output meets its goal when it is no more than that.
void outputRows() {
  int steadyClears = 0;
  int startClears = 0;
  double largest = 0;
  // Cleared by any case that fails, which holds back the summary row: a total of 0 clear-screen
  // sequences would prove nothing if some screens had not been measured.
  bool complete = true;
  const struct {
    int level;
    bool last;
    bool moving;
    const char* name;
  } levels[] = {{3, false, false, "level 3"},
                {7, false, false, "level 7"},
                {11, false, false, "level 11"},
                {11, true, false, "level 11, last phase"},
                {2, false, true, "hero moving, level 2 (the first)"},
                {7, false, true, "hero moving, level 7"},
                {11, false, true, "hero moving, level 11"},
                {11, true, true, "hero moving, level 11, last phase"}};
  const std::string goal = "<= plain curses, same screens";
  for (const auto& level : levels) {
    const std::string path = binaryDir() + "/screens-output.cells";
    const Figures figures = terminalOutput(level.level, level.last, level.moving, path);
    const std::string figure = std::string("Output, ") + level.name;
    // The replay needs the recording just made. If there is none, the empty Figures lacks
    // bytes_per_frame, and the check below turns that into a failed row.
    const Figures plain = has(figures, "recorded_frames") ? replayBytes(path, 30) : Figures();
    // Removed before the check so that the failing path cleans up too, and because the next case
    // records to the same path.
    std::remove(path.c_str());
    if (!has(figures, "bytes_per_changed_cell") || !has(plain, "bytes_per_frame")) {
      failed(figure, goal);
      complete = false;
      continue;
    }
    const double perFrame = get(figures, "bytes_per_frame");
    const double plainPerFrame = get(plain, "bytes_per_frame");
    const double cells = get(figures, "changed_cells_per_frame");
    // One frame lasts 33 ms, so 66 bytes a frame are shown as 66 * 1000 / 33 = 2000 bytes a
    // second.
    std::string measured = format("%.1f bytes a frame (%.0f a second), plain curses %.1f", perFrame,
                                  perFrame * 1000 / 33, plainPerFrame);
    measured += cells == 0 ? std::string("; no cell changes")
                           : format("; %.1f cells a frame, %.2f bytes a cell", cells,
                                    get(figures, "bytes_per_changed_cell"));
    char checksum[16];
    // Figures are doubles, which hold every 32-bit integer exactly, so the checksum comes back
    // unchanged by the cast. It is printed here directly because format() passes on doubles, which
    // %x cannot take.
    std::snprintf(checksum, sizeof checksum, "%08x",
                  static_cast<unsigned int>(get(figures, "bytes_checksum")));
    measured += std::string("; checksum ") + checksum;
    add(figure, goal, measured, true, perFrame <= plainPerFrame);
    steadyClears += static_cast<int>(get(figures, "clears_steady"));
    startClears += static_cast<int>(get(figures, "clears_start"));
    largest = std::max(largest, get(figures, "largest_frame_bytes"));
  }
  if (complete) {
    add("Clear-screen sequences in steady play", "0 (only at start)",
        format("%.0f (%.0f at the starts); largest frame %.0f bytes", steadyClears, startClears,
               largest),
        true, steadyClears == 0);
  }
}

void memoryRows() {
  const std::string goal = format("<= %.0f KiB (4.7 MiB)", MEMORY_GOAL_KIB);
  const Figures yardstick = residentMemory(binaryDir() + "/curses_only", {});
  // This is -1 when the yardstick could not be measured. The game's rows are then still judged
  // against their goal but leave out the ratio.
  const double base = get(yardstick, "hwm_kib");
  add("Resident memory (VmHWM), curses only", "", format("%.0f KiB", base), false, false);
  const struct {
    std::string program;
    std::vector<std::string> arguments;
    const char* name;
  } runs[] = {
      {WORDCATCH_GAME, {}, "Resident memory (VmHWM), game at its start screen"},
      {binaryDir() + "/wordcatch_level", {"3"}, "Resident memory (VmHWM), game in level 3"},
      {binaryDir() + "/wordcatch_level", {"11"}, "Resident memory (VmHWM), game in level 11"},
      {binaryDir() + "/wordcatch_level",
       {"11", "last"},
       "Resident memory (VmHWM), level 11, last phase"},
  };
  for (const auto& run : runs) {
    const Figures figures = residentMemory(run.program, run.arguments);
    const double hwm = get(figures, "hwm_kib");
    // Catches both a missing figure, read as -1, and a zero; either would otherwise count as
    // meeting the memory goal.
    if (hwm <= 0) {
      failed(run.name, goal);
      continue;
    }
    add(run.name, goal,
        base > 0 ? format("%.0f KiB (x%.2f curses only)", hwm, hwm / base)
                 : format("%.0f KiB", hwm),
        true, hwm <= MEMORY_GOAL_KIB);
  }
}

// Takes its argument by value, so sorting leaves the caller's series in round order, which
// ratiosOf() relies on. With an even count it returns the upper of the two middle values: 1, 2, 3,
// 4 gives 3. An empty series gives -1.
double medianOf(std::vector<double> values) {
  if (values.empty()) {
    return -1;
  }
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The ratios of two series round by round, where both were measured: each round's loops ran
// one after the other, under about the same load.
struct Ratios {
  double median = -1;
  double lowest = -1;
  double highest = -1;
  int count = 0;
};

// The index is the round, so both series must keep their -1 entries instead of closing the gaps.
// For example, 110, -1, 120 over 100, 100, 100 gives the ratios 1.1 and 1.2, hence a count of 2
// and a median of 1.2. With no usable pair the count stays 0, and callers test that before using
// the ratios.
Ratios ratiosOf(const std::vector<double>& over, const std::vector<double>& under) {
  std::vector<double> ratios;
  for (size_t round = 0; round < over.size() && round < under.size(); round++) {
    if (over[round] > 0 && under[round] > 0) {
      ratios.push_back(over[round] / under[round]);
    }
  }
  Ratios found;
  if (ratios.empty()) {
    return found;
  }
  std::sort(ratios.begin(), ratios.end());
  found.median = ratios[ratios.size() / 2];
  found.lowest = ratios.front();
  found.highest = ratios.back();
  found.count = static_cast<int>(ratios.size());
  return found;
}

// "x1.04 (rounds x0.98 to x1.12)".
std::string describe(const Ratios& ratios) {
  // Built in two parts because format() takes at most three values; the second part closes the
  // bracket opened by the first.
  return format("x%.2f (rounds x%.2f to x%.2f", ratios.median, ratios.lowest, ratios.highest) +
         format(", %.0f rounds)", ratios.count);
}

// Set from "rounds=N" in main() before any section runs, and at least 1.
int rounds = 5;

// The paced loop against its yardsticks, measured in the same run: the bare curses loop, and
// for level 2 and level 11's last phase a plain curses replay of the same screens, paced the
// same. The machine is shared, so the loops run in rounds, each round every loop once, one
// after the other (a game and its replay side by side, in turns first), and each figure is the
// median of the rounds' own ratios; their spread shows how much the machine's load moved them.
void pacedAgainstBareRows() {
  struct Run {
    int level;
    bool last;
    double bareGoal;    // against the bare loop; 0 for none
    double replayGoal;  // against the replay of its screens; 0 for none
    const char* name;
    // Empty also when the recording failed, which switches off both the replay and the removal of
    // the file for that run.
    std::string screens;  // the recorded screens, for a run with a replay
  };
  std::vector<Run> runs = {{0, false, 1.15, 0, "start screen", ""},
                           {3, false, 1.15, 0, "level 3", ""},
                           {2, false, 0, 1.1, "level 2 (the first)", ""},
                           {11, true, 0, 1.25, "level 11, last phase", ""}};
  const int warmUp = 30;
  const int frames = 300;
  for (Run& run : runs) {
    if (run.replayGoal == 0) {
      continue;
    }
    // Each run with a replay needs a name of its own, since the recordings exist side by side
    // until all rounds are done: level 11's last phase goes to screens-level-11-last.cells.
    run.screens = binaryDir() + "/screens-level-" + std::to_string(run.level) +
                  (run.last ? "-last" : "") + ".cells";
    // The recording covers the warm-up as well, 30 + 300 = 330 frames, since the replay is given
    // the same warm-up length.
    if (!has(recordScreens(run.level, run.last, warmUp + frames, run.screens), "frames")) {
      run.screens.clear();
    }
  }
  // Every slot starts as unmeasured. A round whose loop fails, or that has no replay, stays at or
  // below 0 and is passed over by ratiosOf() and measuredOnly().
  std::vector<double> bare(rounds, -1);
  std::vector<std::vector<double>> paced(runs.size(), std::vector<double>(rounds, -1));
  std::vector<std::vector<double>> replayed(runs.size(), std::vector<double>(rounds, -1));
  for (int round = 0; round < rounds; round++) {
    std::fprintf(stderr, "  round %d of %d\n", round + 1, rounds);
    // Measured once a round and shared by all the runs of that round as the divisor of their
    // ratios.
    bare[round] = get(bareLoop(), "cpu_us_per_pass");
    for (size_t run = 0; run < runs.size(); run++) {
      // Rounds 0, 2 and 4 run the game first, rounds 1 and 3 the replay, so that an advantage from
      // going first or second does not always fall to the same side.
      const bool replayFirst = round % 2 == 1;
      if (replayFirst && !runs[run].screens.empty()) {
        replayed[run][round] = get(replayLoop(runs[run].screens, warmUp), "cpu_us_per_pass");
      }
      paced[run][round] = get(pacedLoop(runs[run].level, runs[run].last), "cpu_us_per_frame");
      if (!replayFirst && !runs[run].screens.empty()) {
        replayed[run][round] = get(replayLoop(runs[run].screens, warmUp), "cpu_us_per_pass");
      }
    }
  }
  // Drops the unmeasured entries for medians of plain times. Its result has lost the round
  // positions, so it must not be passed to ratiosOf().
  auto measuredOnly = [](std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v <= 0; }),
                 values.end());
    return values;
  };
  const double base = medianOf(measuredOnly(bare));
  if (base <= 0) {
    failed("CPU per pass, bare 30 Hz curses loop", "");
    return;
  }
  add("CPU per pass, bare 30 Hz curses loop", "",
      format("%.1f us, median of %.0f rounds of 300 passes", base,
             static_cast<double>(measuredOnly(bare).size())),
      false, false);
  for (size_t run = 0; run < runs.size(); run++) {
    const Run& shown = runs[run];
    const double cpu = medianOf(measuredOnly(paced[run]));
    // The verdict uses the median of the per-round ratios, while cpu is the median of the times
    // alone. Dividing the printed times by each other therefore need not give the printed ratio.
    const Ratios overBare = ratiosOf(paced[run], bare);
    const std::string againstBare = std::string("CPU a paced frame / bare loop, ") + shown.name;
    const std::string bareGoal = shown.bareGoal > 0 ? format("<= x%.2f", shown.bareGoal) : "";
    if (overBare.count == 0) {
      failed(againstBare, bareGoal);
      continue;
    }
    add(againstBare, bareGoal, describe(overBare) + format("; %.1f us a frame", cpu),
        shown.bareGoal > 0, overBare.median <= shown.bareGoal);
    if (shown.replayGoal == 0) {
      continue;
    }
    const std::string againstReplay =
        std::string("CPU a paced frame / curses replay, ") + shown.name;
    const std::string replayGoal = format("<= x%.2f", shown.replayGoal);
    const Ratios overReplay = ratiosOf(paced[run], replayed[run]);
    if (overReplay.count == 0) {
      failed(againstReplay, replayGoal);
      continue;
    }
    add(std::string("  curses replay of the same screens / bare loop, ") + shown.name, "",
        describe(ratiosOf(replayed[run], bare)) +
            format("; %.1f us a pass", medianOf(measuredOnly(replayed[run]))),
        false, false);
    add(againstReplay, replayGoal, describe(overReplay), true,
        overReplay.median <= shown.replayGoal);
  }
  // The files can go only now, since every round replays them.
  for (const Run& run : runs) {
    if (!run.screens.empty()) {
      std::remove(run.screens.c_str());
    }
  }
}

void programRows() {
  const std::string startGoal = format("< %.0f ms", START_UP_GOAL_MS);
  const Figures start = startUp(WORDCATCH_GAME);
  if (has(start, "median_ms")) {
    // This limit is strict, unlike the others: a median of exactly 50 ms misses the goal.
    add("Start-up, exec to first frame on screen", startGoal,
        format("%.1f ms median of 15 (%.1f to %.1f)", get(start, "median_ms"), get(start, "min_ms"),
               get(start, "max_ms")),
        true, get(start, "median_ms") < START_UP_GOAL_MS);
  } else {
    failed("Start-up, exec to first frame on screen", startGoal);
  }

  const std::string periodGoal = format("33 +- %.1f ms", PERIOD_TOLERANCE_MS);
  for (int level : {3, 11}) {
    const Figures paced = pacedLoop(level);
    const std::string name = "level " + std::to_string(level);
    // Both rows are reported as failed, so the table keeps the same rows whether or not the loop
    // could be measured.
    if (!has(paced, "cpu_us_per_frame")) {
      failed("CPU per frame, paced loop, " + name, "");
      failed("Frame period, paced loop, " + name, periodGoal);
      continue;
    }
    const double cpu = get(paced, "cpu_us_per_frame");
    add("CPU per frame, paced loop, " + name, "",
        format("%.1f us over %.0f frames", cpu, get(paced, "frames")), false, false);
    const double mean = get(paced, "period_mean_ms");
    // Only the mean is judged. The deviation and the extremes are shown for information, so a
    // single long frame does not by itself miss the goal.
    add("Frame period, paced loop, " + name, periodGoal,
        format("mean %.3f ms, sd %.3f ms", mean, get(paced, "period_sd_ms")) +
            format(", %.2f to %.2f ms", get(paced, "period_min_ms"), get(paced, "period_max_ms")),
        true, mean >= 33 - PERIOD_TOLERANCE_MS && mean <= 33 + PERIOD_TOLERANCE_MS);
  }
}

// "12.3 s" or "340 ms"; a time not reached is said so.
std::string duration(double ms, double limitMs) {
  // A negative time is an absent figure, and one of 1e8 ms or more also counts as not reached.
  // limitMs only fills in the message and is not compared with the time: 30000 gives "not within
  // 30 s".
  if (ms < 0 || ms >= 1e8) {
    return format("not within %.0f s", limitMs / 1000);
  }
  return ms >= 10000 ? format("%.1f s", ms / 1000) : format("%.0f ms", ms);
}

// On a fast line, the frames with pacing are the frames without: the four fixed-seed levels.
void fastLineFrameRows() {
  const struct {
    int level;
    bool last;
    const char* name;
  } levels[] = {{2, false, "level 2 (the first)"},
                {6, false, "level 6 (skull)"},
                {11, false, "level 11"},
                {11, true, "level 11, last phase"}};
  for (const auto& level : levels) {
    const Figures f = fastLineFrames(level.level, level.last);
    const std::string figure = std::string("Fast line, frames as without answers, ") + level.name;
    if (!has(f, "same_bytes")) {
      failed(figure, "identical");
      continue;
    }
    // Each comparison figure is 1 for a match; both must match for the row to be met, while the
    // text says which of them differed.
    const bool same = get(f, "same_bytes") == 1 && get(f, "same_screens") == 1;
    add(figure, "identical bytes and screens",
        std::string(get(f, "same_bytes") == 1 ? "same bytes" : "other bytes") +
            (get(f, "same_screens") == 1 ? ", same screens" : ", other screens") +
            format(", %.0f requests in 300 frames", get(f, "requests")),
        true, same);
  }
}

// The game behind a relay that delivers its output at a line's rate, with the pty's speed left
// at its default or set to the line's; and on a fast line.
void slowLineRows() {
  const std::string folder = binaryDir() + "/slowline";
  // The result is not looked at, so a folder left from an earlier run is simply used again.
  mkdir(folder.c_str(), 0755);
  const struct {
    int level;
    bool last;
    const char* name;
  } levels[] = {{0, false, "start screen, then p"},
                {2, false, "level 2 (the first)"},
                {6, false, "level 6 (skull)"},
                {11, true, "level 11, last phase"}};
  // The rate is a tenth of the number in the name, 960 for 9600, and 0 marks the fast line. The
  // comparisons further down test for exactly these values, so a changed rate must be changed
  // there too.
  const struct {
    double rate;
    bool ptySpeed;
    const char* name;
  } lines[] = {{960, false, "9600 relay"},
               {960, true, "9600 relay+pty"},
               {240, false, "2400 relay"},
               {240, true, "2400 relay+pty"},
               {0, false, "fast line"}};
  for (const auto& line : lines) {
    for (const auto& level : levels) {
      std::string file = std::string(line.name) + "-" + std::to_string(level.level) +
                         (level.last ? "last" : "") + ".txt";
      // Spaces and pluses are replaced before the folder is put in front, so that the folder's own
      // path is left alone. "9600 relay+pty" at level 11's last phase becomes
      // 9600-relay-pty-11last.txt.
      std::replace(file.begin(), file.end(), ' ', '-');
      std::replace(file.begin(), file.end(), '+', '-');
      file.insert(0, folder + "/");
      std::fprintf(stderr, "  %s, %s\n", line.name, level.name);
      const Figures f = slowLine({level.level, level.last, line.rate, line.ptySpeed, file});
      const std::string figure = std::string("Slow line, ") + line.name + ", " + level.name;
      const bool at9600 = line.rate == 960;
      const bool at2400 = line.rate == 240;
      const bool fast = line.rate == 0;
      if (!has(f, "written")) {
        failed(figure, "");
        continue;
      }
      const std::string queue = format(", queue max %.0f B after 5 s, %.0f B at the end",
                                       get(f, "queue_max_after_5s"), get(f, "queue_end"));
      // The start screen is measured by how long the key p takes to bring up the level, not by key
      // response, so it gets its own row and skips the key figures below. Only the 2400 lines have
      // a goal for it.
      if (level.level == 0) {
        const double ms = get(f, "p_to_level_ms");
        add(figure, at2400 ? "p to level drawn <= 3 s" : "",
            "p to level drawn " + duration(ms, 30000) + ", title shown " +
                duration(get(f, "title_shown_ms"), 15000) +
                format(", p at %.1f s", get(f, "p_pressed_ms") / 1000) + queue,
            at2400, ms >= 0 && ms <= 3000);
        continue;
      }
      const double median = get(f, "key_median_ms");
      const double p95 = get(f, "key_p95_ms");
      const double catchUp = get(f, "catch_up_ms");
      const double perSecond = get(f, "bytes_per_second");
      std::string goal;
      bool met = true;
      bool checked = true;
      if (at9600) {
        goal = "median <= 300 ms, p95 <= 1 s, queue <= 4 KB, catch-up <= 1.5 s";
        // The tests for at least 0 reject absent figures, which read as -1 and would otherwise
        // pass the upper limits.
        met = median >= 0 && median <= 300 && p95 >= 0 && p95 <= 1000 &&
              get(f, "queue_max_after_5s") <= 4096 && catchUp >= 0 && catchUp <= 1500;
      } else if (at2400 && level.level == 2) {
        goal = "median <= 500 ms";
        met = median >= 0 && median <= 500;
      } else if (fast) {
        goal = level.level == 2 ? "median <= 60 ms, <= 280 B/s" : "median <= 60 ms";
        // The limit on bytes a second applies to level 2 alone; for the other levels the first
        // half of the "or" is already true.
        met = median >= 0 && median <= 60 && (level.level != 2 || perSecond <= 280);
      } else {
        // Reached by the 2400 lines at every level other than 2: their figures are shown without a
        // goal or a verdict.
        checked = false;
      }
      add(figure, goal,
          "key median " + duration(median, 10000) + ", p95 " + duration(p95, 10000) +
              format(" (%.0f of 80 never shown, keys from %.1f s)", get(f, "keys_unseen"),
                     get(f, "first_key_ms") / 1000) +
              ", catch-up " + duration(catchUp, 10000) + format(", %.0f B/s written", perSecond) +
              queue,
          checked, met);
    }
  }
}

void printTable() {
  // The starting widths are the lengths of the headings "Figure", "Goal", "Measured" and "Result",
  // so a column is never narrower than its heading.
  size_t widths[4] = {6, 4, 8, 6};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], row.figure.size());
    widths[1] = std::max(widths[1], row.goal.size());
    widths[2] = std::max(widths[2], row.measured.size());
    widths[3] = std::max(widths[3], row.verdict.size());
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                  const std::string& d) {
    // The * in the pattern takes its width as an int, so the size_t widths have to be cast before
    // they go through the variadic call.
    std::printf("| %-*s | %-*s | %-*s | %-*s |\n", static_cast<int>(widths[0]), a.c_str(),
                static_cast<int>(widths[1]), b.c_str(), static_cast<int>(widths[2]), c.c_str(),
                static_cast<int>(widths[3]), d.c_str());
  };
  line("Figure", "Goal", "Measured", "Result");
  line(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
       std::string(widths[3], '-'));
  for (const Row& row : rows) {
    line(row.figure, row.goal, row.measured, row.verdict);
  }
}

// The sections to run: those named on the command line (frames, output, memory, program,
// paced, fastframes, slowline), or all of them; "rounds=N" sets the rounds of the paced
// section (5).
bool wanted(int argc, char** argv, const char* section) {
  // Becomes true once some argument names a section, which turns off the default of running
  // everything. Flags and "rounds=" do not count: "rounds=3" alone still runs all sections, while
  // "paced rounds=3" runs only the paced one.
  bool any = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], section) == 0) {
      return true;
    }
    any = any || (argv[i][0] != '-' && std::strncmp(argv[i], "rounds=", 7) != 0);
  }
  return !any;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the arguments are read below: it takes the benchmark flags it recognises out
  // of argv and lowers argc to match.
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "rounds=", 7) == 0) {
      // strtol gives 0 for text without a number, so "rounds=" and "rounds=0" both end up as 1
      // round. At least one is needed, as the series are sized by this value.
      rounds = std::max(1, static_cast<int>(std::strtol(argv[i] + 7, nullptr, 10)));
    }
  }
  if (wanted(argc, argv, "frames")) {
    // Progress goes to stderr, so that redirecting stdout captures the table without these lines.
    std::fprintf(stderr, "frame costs...\n");
    frameRows(frameBenchmarks());
  }
  if (wanted(argc, argv, "output")) {
    std::fprintf(stderr, "terminal output...\n");
    outputRows();
  }
  if (wanted(argc, argv, "memory")) {
    std::fprintf(stderr, "resident memory...\n");
    memoryRows();
  }
  if (wanted(argc, argv, "program")) {
    std::fprintf(stderr, "start-up and the paced loop...\n");
    programRows();
  }
  if (wanted(argc, argv, "paced")) {
    std::fprintf(stderr, "the paced loop against its yardsticks...\n");
    pacedAgainstBareRows();
  }
  if (wanted(argc, argv, "fastframes")) {
    std::fprintf(stderr, "frames on a fast line...\n");
    fastLineFrameRows();
  }
  if (wanted(argc, argv, "slowline")) {
    std::fprintf(stderr, "behind a slow line...\n");
    slowLineRows();
  }
  printTable();
  // The exit status is 0 even when goals are missed or measurements fail; the verdicts are found
  // only in the table.
  return 0;
}
