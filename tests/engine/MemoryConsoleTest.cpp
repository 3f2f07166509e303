/*
 * Drives the whole game against a console held in memory, so that output, resizes, input and
 * hang-ups can be checked without a real terminal. The scenarios run inside runInMemory, which
 * hands over the console, and call startGame before anything else. From then on a test acts on the
 * console or the managers, lets the game loop run with runFrames, and reads the effect back from
 * rows, cells and frame counters. Nothing drawn or typed shows up until a frame has run, so the
 * order of act, run, check matters.
 */
#include "engine/MemoryConsole.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"

namespace {

GraphicsManager& graphics() {
  return GraphicsManager::getInstance();
}

// Written inside a signal handler and read by the test; volatile sig_atomic_t is the type the C
// and C++ standards provide for that.
volatile sig_atomic_t hangUps = 0;

void countHangUp(int) {
  hangUps = hangUps + 1;
}

}  // namespace

TEST(MemoryConsole, TheGameStartsOnItWithoutTakingAnyTerminal) {
  runInMemory([](MemoryConsole& console) {
    startGame();
    EXPECT_TRUE(console.isOpen());
    EXPECT_EQ(graphics().getHorizontal(), 80);
    EXPECT_EQ(graphics().getVertical(), 24);
    GameManager::getInstance().shutDown();
    EXPECT_FALSE(console.isOpen());
  });
  // The console's size decides the size of the graphics when the game starts, so a 40x12 console
  // gives 40x12 and not the 80x24 of the first scenario.
  runInMemory(
      [](MemoryConsole&) {
        startGame();
        EXPECT_EQ(graphics().getHorizontal(), 40);
        EXPECT_EQ(graphics().getVertical(), 12);
      },
      ScenarioOptions{40, 12});
}

TEST(MemoryConsole, ItShowsWhatTheGraphicsManagerSendsAndOnlyWhenItChanged) {
  runInMemory([](MemoryConsole& console) {
    startGame();
    graphics().drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, COLOR_RED_ON_BLACK);
    runFrames(1);
    // The text starts at column 10, so seven characters from column 9 also show that its
    // neighbours on both sides stayed blank.
    EXPECT_EQ(console.row(4).substr(9, 7), " hello ");
    EXPECT_EQ(console.cell(10, 4), 'h' | MemoryConsole::BOLD | (COLOR_RED_ON_BLACK << 8));
    const int sent = console.framesSent();
    graphics().drawString(Position(10, 4), "hello", LEFT_JUSTIFIED, COLOR_RED_ON_BLACK);
    runFrames(1);
    EXPECT_EQ(console.framesSent(), sent) << "the same picture again sends nothing";
    // A drawing lasts for one frame. This frame draws nothing, so the picture changes back to
    // blank and is sent, which takes the counter up by one.
    runFrames(1);
    EXPECT_EQ(console.framesSent(), sent + 1);
    EXPECT_EQ(console.row(4), std::string(80, ' '));
  });
}

TEST(MemoryConsole, TheLoopRepaintsWholeAfterAResizeOrAContinue) {
  // The input manager once noticed a resize, and only when the frame read input: the loop is
  // the one that acts on it, before input is read.
  runInMemory([](MemoryConsole& console) {
    startGame();
    graphics().drawString(Position(0, 0), "top", LEFT_JUSTIFIED, COLOR_WHITE_ON_BLACK);
    runFrames(1);
    const int whole = console.wholeFramesSent();
    // A whole repaint is due after resume even though the picture is the same as before, when an
    // unchanged frame would otherwise send nothing.
    console.resume();
    graphics().drawString(Position(0, 0), "top", LEFT_JUSTIFIED, COLOR_WHITE_ON_BLACK);
    runFrames(1);
    EXPECT_EQ(console.wholeFramesSent(), whole + 1);
    EXPECT_EQ(console.row(0).substr(0, 3), "top");

    console.resize(60, 20);
    runFrames(1);
    EXPECT_EQ(console.wholeFramesSent(), whole + 2);
    // The notice with its two blanks is 45 characters wide; on a row of 60 that leaves 15, split
    // as 7 before and 8 after. Row 19 is the last of the 20.
    EXPECT_EQ(
        console.row(19),
        std::string(7, ' ') + " The terminal is 60x20: the game needs 80x24 " + std::string(8, ' '))
        << "the notice of the size needed, centred on the bottom row";
    EXPECT_EQ(graphics().getHorizontal(), 80) << "the world keeps its size";

    console.resize(80, 24);
    runFrames(1);
    EXPECT_EQ(console.wholeFramesSent(), whole + 3);
    EXPECT_EQ(console.row(23), std::string(80, ' '));
  });
}

TEST(MemoryConsole, KeysAndClicksArriveOneAFrameAndAGoneTerminalEndsTheGameAsAHangUp) {
  runInMemory([](MemoryConsole& console) {
    startGame();
    Probe* probe = new Probe("listener");
    std::vector<int> keys;
    std::vector<std::pair<int, int>> clicks;
    probe->registerInterest(KEYBOARD_EVENT);
    probe->registerInterest(MOUSE_EVENT);
    probe->react = [&](Event* event) {
      if (event->getType() == KEYBOARD_EVENT) {
        keys.push_back(static_cast<EventKeyboard*>(event)->getKey());
      } else if (event->getType() == MOUSE_EVENT) {
        const EventMouse* mouse = static_cast<EventMouse*>(event);
        clicks.emplace_back(mouse->getMouseX(), mouse->getMouseY());
      }
    };
    console.click(3, 4);  // mouse reports are off: no report at all
    console.typeKey(KEY_CODE_LEFT);
    console.typeKey('q');
    // Both keys are already waiting, but a frame takes one of them: the arrow comes now and 'q' in
    // the next frame.
    runFrames(1);
    EXPECT_EQ(keys, std::vector<int>{KEY_CODE_LEFT});
    runFrames(2);
    EXPECT_EQ(keys, (std::vector<int>{KEY_CODE_LEFT, 'q'}));
    InputManager::getInstance().reportClicks(true);
    EXPECT_TRUE(console.mouseReports());
    console.click(3, 4);
    runFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{3, 4}}));

    struct sigaction counting {};
    sigemptyset(&counting.sa_mask);
    counting.sa_handler = countHangUp;
    // This has to come after startGame, or the handler set up there would replace the counting
    // one.
    sigaction(SIGHUP, &counting, nullptr);  // in place of the game's own, which ends the loop
    console.hangUp();
    // Three frames pass with the terminal gone, yet the signal and the log line must each come
    // once, not once a frame.
    runFrames(3);
    EXPECT_EQ(hangUps, 1);
    const std::vector<std::string> log = logMessages();
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "InputManager::getInput: The terminal has gone away"),
        1);
  });
}
