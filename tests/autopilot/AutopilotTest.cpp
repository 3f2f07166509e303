#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/autopilot/Autopilot.h"
#include "tests/support/Files.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempFolder.h"

namespace {

// Every seed is a whole game from the start screen to the winning screen. The sanitizer build
// runs each frame many times slower, so it plays the first ten seeds only.
#ifdef WORDCATCH_UNDER_ASAN
const int SEEDS = 10;
#else
const int SEEDS = 20;
#endif
// The seed that also gives up once after checkpoint 2 and resumes with the key 2.
const long GIVE_UP_SEED = 2;
// Frames a patient player might need for the whole game, losses and restarts included: about
// twenty minutes at 30 frames a second.
const int FRAME_BUDGET = 36000;
// Wall-clock seconds for all the games together, well inside ctest's 300: games that stop
// being won run far longer, and the test then reports what it saw instead of being stopped.
// Each game gets what is left; a game ends by itself at that time, so the scenario's own limit
// only catches a hang.
const int TEST_SECONDS = 200;
const int HANG_SECONDS = 30;

// The outcome as lines of text, to carry it from the game's process to the test's.
std::string encode(const AutopilotOutcome& outcome) {
  std::ostringstream text;
  text << "seed " << outcome.seed << "\n"
       << "won " << outcome.won << "\n"
       << "frames " << outcome.frames << "\n"
       << "sawTitle " << outcome.sawTitle << "\n"
       << "titleAfterWin " << outcome.titleAfterWin << "\n"
       << "checkpoint " << outcome.checkpoint << "\n"
       << "giveUps " << outcome.giveUps << "\n"
       << "resumedWithTwo " << outcome.resumedWithTwo << "\n";
  for (const auto& loss : outcome.losses) {
    text << "loss " << loss.first << " " << loss.second << "\n";
  }
  for (int level : outcome.levels) {
    text << "level " << level << "\n";
  }
  text << "lastSeen\n" << outcome.lastSeen;
  return text.str();
}

AutopilotOutcome decode(const std::string& text) {
  AutopilotOutcome outcome;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name == "lastSeen") {
      std::ostringstream rest;
      rest << lines.rdbuf();
      outcome.lastSeen = rest.str();
      break;
    }
    if (name == "loss") {
      int level = 0;
      int count = 0;
      fields >> level >> count;
      outcome.losses[level] = count;
    } else if (name == "level") {
      int level = 0;
      fields >> level;
      outcome.levels.push_back(level);
    } else if (name == "seed") {
      fields >> outcome.seed;
    } else if (name == "won") {
      fields >> outcome.won;
    } else if (name == "frames") {
      fields >> outcome.frames;
    } else if (name == "sawTitle") {
      fields >> outcome.sawTitle;
    } else if (name == "titleAfterWin") {
      fields >> outcome.titleAfterWin;
    } else if (name == "checkpoint") {
      fields >> outcome.checkpoint;
    } else if (name == "giveUps") {
      fields >> outcome.giveUps;
    } else if (name == "resumedWithTwo") {
      fields >> outcome.resumedWithTwo;
    }
  }
  return outcome;
}

// Plays one seed in a process of its own and brings back what came of it.
AutopilotOutcome playSeed(const AutopilotOptions& options, int timeout) {
  const TempFolder folder("wordcatch-autopilot");
  if (folder.path().empty()) {
    ADD_FAILURE() << "cannot make a folder for the outcome";
    return AutopilotOutcome();
  }
  const std::string file = folder.path() + "/outcome.txt";
  runScenario(
      [&](Terminal& terminal) {
        const AutopilotOutcome outcome = playWithAutopilot(terminal, options);
        std::ofstream out(file, std::ios::trunc);
        out << encode(outcome);
      },
      ScenarioOptions{80, 24, timeout});
  AutopilotOutcome outcome = decode(readFile(file));
  if (outcome.seed != options.seed) {
    outcome = AutopilotOutcome();
    outcome.seed = options.seed;
    outcome.lastSeen = "the game's process ended without an outcome\n";
  }
  return outcome;
}

}  // namespace

TEST(Autopilot, WinsTheWholeGameThroughTheKeysOverTwentySeeds) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<AutopilotOutcome> outcomes;
  for (int seed = 1; seed <= SEEDS; seed++) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const int left = TEST_SECONDS - static_cast<int>(spent.count());
    if (left <= 0) {
      ADD_FAILURE() << "autopilot: the " << TEST_SECONDS << " s were spent after " << seed - 1
                    << " seeds; seeds " << seed << " to " << SEEDS << " were not played";
      break;
    }
    AutopilotOptions options;
    options.seed = seed;
    options.giveUpAfterCheckpointTwo = seed == GIVE_UP_SEED;
    options.frameBudget = FRAME_BUDGET;
    options.seconds = left;
    outcomes.push_back(playSeed(options, left + HANG_SECONDS));
    // Reported at once, so that what a lost game saw is out before the next one starts.
    const AutopilotOutcome& outcome = outcomes.back();
    if (!outcome.won) {
      std::printf("autopilot: seed %ld not won after %d frames; what it last saw:\n%s\n",
                  outcome.seed, outcome.frames, outcome.lastSeen.c_str());
      std::fflush(stdout);
    }
  }

  int won = 0;
  std::vector<int> frames;
  std::map<int, int> losses;
  for (const AutopilotOutcome& outcome : outcomes) {
    frames.push_back(outcome.frames);
    for (const auto& loss : outcome.losses) {
      losses[loss.first] += loss.second;
    }
    EXPECT_TRUE(outcome.sawTitle) << "seed " << outcome.seed;
    if (!outcome.won) {
      continue;
    }
    won++;
    // Won means the winning screen played and the start screen came back at checkpoint 5,
    // after every playing level in turn.
    EXPECT_TRUE(outcome.titleAfterWin) << "seed " << outcome.seed << "\n" << outcome.lastSeen;
    EXPECT_EQ(outcome.checkpoint, 5) << "seed " << outcome.seed;
    for (int level = 2; level <= 11; level++) {
      EXPECT_NE(std::find(outcome.levels.begin(), outcome.levels.end(), level),
                outcome.levels.end())
          << "seed " << outcome.seed << " never played level " << level;
    }
    EXPECT_TRUE(!outcome.levels.empty() && outcome.levels.back() == 11)
        << "seed " << outcome.seed << " won without ending in level 11";
  }

  if (outcomes.size() >= static_cast<size_t>(GIVE_UP_SEED)) {
    const AutopilotOutcome& givingUp = outcomes[static_cast<size_t>(GIVE_UP_SEED - 1)];
    EXPECT_GE(givingUp.giveUps, 1);
    EXPECT_TRUE(givingUp.resumedWithTwo)
        << "seed " << GIVE_UP_SEED << " did not come back to level 7 with the key 2\n"
        << givingUp.lastSeen;
  }

  std::sort(frames.begin(), frames.end());
  const int median = frames.empty() ? 0 : frames[frames.size() / 2];
  int worstLevel = 0;
  int worstLosses = 0;
  for (const auto& loss : losses) {
    if (loss.second > worstLosses) {
      worstLevel = loss.first;
      worstLosses = loss.second;
    }
  }
  if (worstLosses > 0) {
    std::printf("autopilot: %d/%d won, frames per game median %d, worst level %d (%d %s)\n", won,
                SEEDS, median, worstLevel, worstLosses, worstLosses == 1 ? "loss" : "losses");
  } else {
    std::printf("autopilot: %d/%d won, frames per game median %d, no losses\n", won, SEEDS, median);
  }
  std::fflush(stdout);
  // At least nine games in ten: 18 of the 20 seeds.
  EXPECT_GE(won, SEEDS * 9 / 10);
}
