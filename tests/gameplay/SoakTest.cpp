#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "engine/WorldManager.h"
#include "game.h"
#include "gameplay/LevelHandler.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"

#ifdef WORDCATCH_UNDER_ASAN
// The address sanitizer's own count of the bytes it has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Frames of random play in all; WORDCATCH_SOAK_FRAMES sets more for a long run.
long soakFrames() {
  const char* wanted = std::getenv("WORDCATCH_SOAK_FRAMES");
  const long frames = wanted != nullptr ? std::strtol(wanted, nullptr, 10) : 0;
  return frames > 0 ? frames : 20000;
}

// Bytes of memory the program holds on its heap right now.
size_t heapInUse() {
#ifdef WORDCATCH_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A player hammering the keyboard: mostly arrows, now and then the start screen's keys, Esc,
// stray bytes and mouse clicks. Bytes that the terminal turns into signals or flow control
// (Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-Q) are left out: those ways out have tests of their own.
void typeSomething(Terminal& terminal, unsigned int& state) {
  state = state * 1103515245u + 12345u;
  const unsigned int roll = (state >> 16) % 1000;
  const unsigned int pick = (state >> 8) % 256;
  if (roll < 250) {
    return;  // a frame without a key
  }
  if (roll < 850) {
    const VTermKey arrows[] = {VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT, VTERM_KEY_RIGHT};
    terminal.typeKey(arrows[pick % 4]);
  } else if (roll < 900) {
    const char keys[] = "qpi12345";
    terminal.typeChar(keys[pick % 8]);
  } else if (roll < 910) {
    terminal.typeKey(VTERM_KEY_ESCAPE);
  } else if (roll < 998) {
    const char blocked[] = {0x03, 0x11, 0x13, 0x1a, 0x1c, 0x0f, 0x16, 0x19};
    char byte = static_cast<char>(pick);
    for (char signalling : blocked) {
      if (byte == signalling) {
        byte = 'x';
      }
    }
    terminal.typeBytes(std::string(1, byte));
  } else {
    // Rarely: curses holds a click back for a moment to tell it from a double click.
    terminal.click(static_cast<int>(pick % 80), static_cast<int>(pick % 24), pick % 2 == 0 ? 1 : 3);
  }
}

}  // namespace

TEST(Soak, RandomInputThroughEveryLevelLeavesNoTrace) {
  const long frames = soakFrames();
  runScenario(
      [frames](Terminal& terminal) {
        startGame(2024);
        // The game asks for no clicks; the engine's way with them is hammered all the same.
        InputManager::getInstance().reportClicks(true);
        GameManager& game = GameManager::getInstance();
        game.setFrameTime(33);
        loadGameSprites();
        populateWorld();
        LevelHandler* handler = LevelHandler::getInstance();
        handler->setCheckpoint(5);

        const int levels[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        const long perLevel = frames / 10 > 50 ? frames / 10 : 50;
        unsigned int keys = 7;
        std::vector<size_t> heapAtStart;  // at the start screen, after each round of levels
        long played = 0;
        while (played < frames) {
          for (int level : levels) {
            // From the start screen, as its keys would; random keys may have moved on already.
            if (handler->getLevel() == 1 && WorldManager::getInstance().getLevel() == 1) {
              handler->nextLevel(level);
            }
            for (long frame = 0; frame < perLevel && played < frames; frame++, played++) {
              typeSomething(terminal, keys);
              game.runFrame();
              // q on the start screen would end the program; here the hammering goes on.
              game.setGameOver(false);
            }
            // Give up and wait for the start screen before the next level.
            for (int wait = 0; wait < 2000 && handler->getLevel() != 1; wait++) {
              if (wait % 40 == 0) {
                terminal.typeChar('q');
              }
              game.runFrame();
              game.setGameOver(false);
            }
            ASSERT_EQ(handler->getLevel(), 1) << "stuck in a level after " << played << " frames";
            game.runFrame();
          }
          heapAtStart.push_back(heapInUse());
        }

        // Memory flat: a later round of every level holds no more than the first did.
        ASSERT_FALSE(heapAtStart.empty());
        EXPECT_LE(heapAtStart.back(), heapAtStart.front() + size_t{256} * 1024)
            << "heap at the start screen grew from " << heapAtStart.front() << " to "
            << heapAtStart.back() << " bytes";
        terminal.sync();
        EXPECT_NE(terminal.dump().find("Level  0"), std::string::npos) << terminal.dump();

        game.setGameOver(true);
        game.shutDown();  // the scenario's leak check follows
      },
      ScenarioOptions{80, 24, 1200});
}
