#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/ObjectList.h"
#include "engine/WorldManager.h"
#include "game.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelHandler.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempFolder.h"

namespace {

// The levels played, each from its start: the first, the busy middle ones, and the final
// boss in its last phase, when its laser fires on every step.
const struct {
  int level;
  bool lastPhase;
} LEVELS[] = {{2, false}, {6, false}, {9, false}, {11, true}};
const int FRAMES_PER_LEVEL = 150;

// The hero walks round a small rectangle, one key every fourth frame, typed into the terminal.
const VTermKey WALK[] = {VTERM_KEY_RIGHT, VTERM_KEY_RIGHT, VTERM_KEY_RIGHT, VTERM_KEY_DOWN,
                         VTERM_KEY_DOWN,  VTERM_KEY_LEFT,  VTERM_KEY_LEFT,  VTERM_KEY_LEFT,
                         VTERM_KEY_UP,    VTERM_KEY_UP};

// One line per row: the characters, then for every cell what a player sees of it besides the
// character: its colour and boldness, its background, and reverse video or underline. A plain
// blank shows neither colour nor boldness, only its background, so the game may send it in
// whatever colour is in use.
std::string capture(Terminal& terminal) {
  std::string screen;
  for (int y = 0; y < terminal.rowCount(); y++) {
    screen += terminal.row(y) + "\n";
    for (int x = 0; x < terminal.columns(); x++) {
      const Terminal::Cell cell = terminal.cell(x, y);
      const bool plain = cell.ch == ' ' && !cell.reverse && !cell.underline;
      const auto digit = [](int color) {
        return static_cast<char>(color < 0 ? '-' : '0' + color % 10);
      };
      screen += plain ? ' ' : digit(cell.color);
      screen += plain ? ' ' : (cell.bold ? 'b' : '.');
      screen += digit(cell.background);
      screen += cell.reverse ? (cell.underline ? 'x' : 'r') : (cell.underline ? 'u' : '.');
    }
    screen += "\n";
  }
  return screen;
}

void makeHeroUntouchable() {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == "Hero") {
      walk.currentObject()->setSolidness(NOT_SOLID);
    }
  }
}

// Plays the levels from a fixed seed and writes what the terminal emulator shows after every
// frame to the file, frames separated by a line "=". With `repaintEveryFrame` the graphics
// manager is told before each frame that the terminal was resized, so that every frame is sent
// whole instead of as the cells that changed.
void play(const std::string& into, bool repaintEveryFrame) {
  runScenario(
      [&](Terminal& terminal) {
        startGame();
        loadGameSprites();
        populateWorld();
        std::ofstream out(into);
        for (const auto& level : LEVELS) {
          LevelHandler::getInstance()->nextLevel(level.level);
          runFrames(1);
          makeHeroUntouchable();
          if (level.lastPhase) {
            for (const char letter : {'A', 'B'}) {
              EventCapturedLetter captured;
              captured.setCapturedLetter(letter);
              WorldManager::getInstance().onEvent(&captured);
            }
          }
          for (int frame = 0; frame < FRAMES_PER_LEVEL; frame++) {
            if (frame % 4 == 0) {
              terminal.typeKey(WALK[(frame / 4) % (sizeof WALK / sizeof WALK[0])]);
            }
            if (repaintEveryFrame) {
              GraphicsManager::getInstance().resized();
            }
            runFrames(1);
            terminal.sync();
            out << "level " << level.level << " frame " << frame << "\n"
                << capture(terminal) << "=\n";
          }
        }
      },
      ScenarioOptions{80, 24, 180});
}

std::vector<std::string> frames(const std::string& path) {
  std::vector<std::string> all;
  std::istringstream text(readFile(path));
  std::string line;
  std::string frame;
  while (std::getline(text, line)) {
    if (line == "=") {
      all.push_back(frame);
      frame.clear();
    } else {
      frame += line + "\n";
    }
  }
  return all;
}

}  // namespace

// Frames sent as the cells that changed (or not at all, when nothing did) must leave the
// terminal showing exactly what the same frames sent whole show, cell for cell, colour and
// boldness included, through hero moves, level changes and the final boss's laser.
TEST(ScreenEquality, LeanFramesShowWhatWholeFramesShow) {
  const TempFolder dir("wordcatch-screens");
  ASSERT_FALSE(dir.path().empty());
  const std::string lean = dir.path() + "/lean.txt";
  const std::string whole = dir.path() + "/whole.txt";
  play(lean, false);
  play(whole, true);
  const std::vector<std::string> leanFrames = frames(lean);
  const std::vector<std::string> wholeFrames = frames(whole);
  const size_t expected = (sizeof LEVELS / sizeof LEVELS[0]) * FRAMES_PER_LEVEL;
  ASSERT_EQ(leanFrames.size(), expected);
  ASSERT_EQ(wholeFrames.size(), expected);
  size_t differing = 0;
  for (size_t i = 0; i < expected; i++) {
    if (leanFrames[i] != wholeFrames[i]) {
      if (differing++ == 0) {
        ADD_FAILURE() << "first differing frame, sent as changes:\n"
                      << leanFrames[i] << "sent whole:\n"
                      << wholeFrames[i];
      }
    }
  }
  EXPECT_EQ(differing, 0u);
}
