/*
 * Checks ViewObject, a labelled number drawn on the screen, from its stored values to the
 * characters and colours in the terminal. Tests that only read getters run in a memory console,
 * while those that check drawing run against a terminal and read its rows after a frame and a
 * sync. Each test that makes a view calls startGame first. Events reach the views through
 * WorldManager or by a direct call to eventHandler, and both ways change the value that the next
 * frame draws.
 */
#include "engine/ViewObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/EventStep.h"
#include "engine/EventView.h"
#include "engine/GameManager.h"
#include "engine/WorldManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Scenario.h"

namespace {

// The border is set after construction, so it does not move the view: it stays where the
// constructor put it until the caller picks a location. Callers that care about the row therefore
// call setLocation afterwards.
ViewObject* display(const std::string& label, int value, bool border) {
  ViewObject* view = new ViewObject;
  view->setViewString(label);
  view->setValue(value);
  view->setBorder(border);
  return view;
}

}  // namespace

TEST(ViewObject, Defaults) {
  runInMemory([](MemoryConsole&) {
    startGame();
    ViewObject* view = new ViewObject;
    EXPECT_EQ(view->getType(), "ViewObject");
    EXPECT_EQ(view->getValue(), 0);
    EXPECT_TRUE(view->getBorder());
    EXPECT_EQ(view->getColor(), 7);
    EXPECT_EQ(view->getViewString(), "");
    EXPECT_EQ(view->getSolidness(), NOT_SOLID);
    EXPECT_EQ(view->getAltitude(), 0);
    EXPECT_EQ(view->getPosition().getX(), 39);  // 3 x 79 / 6 on an 80 by 24 screen
    EXPECT_EQ(view->getPosition().getY(), 1);
  });
}

// Covers the sign, zero and the largest 32-bit int; no game needs to be running for it.
TEST(ViewObject, ValueTextIsTheDecimalNumber) {
  EXPECT_EQ(intToString(-12), "-12");
  EXPECT_EQ(intToString(0), "0");
  EXPECT_EQ(intToString(2147483647), "2147483647");
}

TEST(ViewObject, SixPlacesBorderedAndPlain) {
  struct Case {
    ViewObjectLocation location;
    bool border;
    int x;
    int y;
  };
  // The columns are 1, 3 and 5 times 79 / 6, rounded down: 13, 39 and 65. A bordered view sits one
  // row in from the edge, at 1 or 22, to leave room for its frame; a plain one uses row 0 or 23
  // itself.
  const Case cases[] = {
      {TOP_LEFT, true, 13, 1},     {TOP_CENTER, true, 39, 1},     {TOP_RIGHT, true, 65, 1},
      {BOTTOM_LEFT, true, 13, 22}, {BOTTOM_CENTER, true, 39, 22}, {BOTTOM_RIGHT, true, 65, 22},
      {TOP_LEFT, false, 13, 0},    {TOP_RIGHT, false, 65, 0},     {BOTTOM_CENTER, false, 39, 23},
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      ViewObject* view = display("x", 0, c.border);
      view->setLocation(c.location);
      EXPECT_EQ(view->getPosition().getX(), c.x) << c.location << " " << c.border;
      EXPECT_EQ(view->getPosition().getY(), c.y) << c.location << " " << c.border;
      view->setLocation(static_cast<ViewObjectLocation>(6));  // not a place: stays
      view->setBorder(!c.border);  // read only when placing: it does not move now
      EXPECT_EQ(view->getPosition().getX(), c.x);
      EXPECT_EQ(view->getPosition().getY(), c.y);
    }
  });
}

TEST(ViewObject, DrawsFramedAndPlainTextOnTheScreen) {
  runScenario([](Terminal& terminal) {
    startGame();
    // " Level 12 " is 10 long, centred on column 13: columns 8 to 17, bars at 7 and 19.
    ViewObject* even = display("Level", 12, true);
    even->setLocation(TOP_LEFT);
    even->setColor(3);
    // " Lives 3 " is 9 long, centred on 65: columns 61 to 69, bars at 60 and 70.
    ViewObject* odd = display("Lives", 3, true);
    odd->setLocation(TOP_RIGHT);
    // Plain: "Score -40" centred on 39 of the bottom row.
    ViewObject* plain = display("Score", -40, false);
    plain->setLocation(BOTTOM_CENTER);
    plain->setColor(2);
    // An empty label still shows the framed value: "  5 ", 4 long, centred on 13.
    ViewObject* bare = display("", 5, true);
    bare->setLocation(BOTTOM_LEFT);
    GameManager::getInstance().runFrame();
    terminal.sync();

    // The text has an even length, so it cannot be centred exactly: it ends at column 17, column
    // 18 stays blank and the right bar lands on 19. The dashes span only the text, 8 to 17.
    EXPECT_EQ(terminal.row(0).substr(7, 12), " ---------- ") << terminal.dump();
    EXPECT_EQ(terminal.row(1).substr(6, 15), " | Level 12  | ") << terminal.dump();
    EXPECT_EQ(terminal.row(2).substr(7, 12), " ---------- ");
    EXPECT_EQ(terminal.cell(8, 1).color, 3);
    EXPECT_EQ(terminal.cell(19, 1).color, 3);
    EXPECT_TRUE(terminal.cell(7, 1).bold);

    EXPECT_EQ(terminal.row(0).substr(60, 11), " --------- ");
    EXPECT_EQ(terminal.row(1).substr(59, 13), " | Lives 3 | ");
    // No colour was set on this view, so it keeps the default 7.
    EXPECT_EQ(terminal.cell(61, 1).color, 7);

    EXPECT_EQ(terminal.row(23).substr(34, 11), " Score -40 ");
    EXPECT_EQ(terminal.cell(35, 23).color, 2);

    EXPECT_EQ(terminal.row(21).substr(10, 6), " ---- ");
    // Text in columns 11 to 14 puts the 5 on column 13; the even length again leaves a blank, at
    // 15, before the bar at 16.
    EXPECT_EQ(terminal.row(22).substr(10, 7), "|  5  |");
  });
}

// A display makes its text only when its label, value or border changes: each change must show
// at the next frame, and nothing else may change the text drawn.
TEST(ViewObject, EachChangeOfLabelValueOrBorderShowsAtTheNextFrame) {
  runScenario([](Terminal& terminal) {
    startGame();
    ViewObject* view = display("Level", 12, true);
    view->setLocation(TOP_LEFT);
    // The steps build on one another, all on the same view. Each expected string is the 15 columns
    // from column 6, wide enough to show that a shorter text leaves no old bar behind: " Level 7 "
    // moves the bars from 7 and 19 to 8 and 18. Without its border the view still draws on row 1,
    // because it is not placed again.
    const struct {
      void (*change)(ViewObject*);
      const char* row1;
    } steps[] = {
        {[](ViewObject*) {}, " | Level 12  | "},
        {[](ViewObject* v) { v->setValue(7); }, "  | Level 7 |  "},
        {[](ViewObject* v) { v->setViewString("Lives"); }, "  | Lives 7 |  "},
        {[](ViewObject* v) { v->setBorder(false); }, "    Lives 7    "},
        {[](ViewObject*) {
           // Adds to the 7 set two steps earlier, giving 12; the longer text then starts at column
           // 9 instead of 10.
           EventView add("Lives", 5, true);
           WorldManager::getInstance().onEvent(&add);
         },
         "   Lives 12    "},
        {[](ViewObject*) {}, "   Lives 12    "},
    };
    for (const auto& step : steps) {
      step.change(view);
      GameManager::getInstance().runFrame();
      terminal.sync();
      EXPECT_EQ(terminal.row(1).substr(6, 15), step.row1) << terminal.dump();
    }
  });
}

TEST(ViewObject, ViewEventsSetOrAddToTheValue) {
  runScenario([](Terminal& terminal) {
    startGame();
    ViewObject* level = display("Level", 4, false);
    ViewObject* other = display("Points", 1, false);
    level->setLocation(TOP_LEFT);

    EventView set("Level", 10, false);
    WorldManager::getInstance().onEvent(&set);
    EXPECT_EQ(level->getValue(), 10);
    EXPECT_EQ(other->getValue(), 1);

    EventView add("Level", -3, true);
    WorldManager::getInstance().onEvent(&add);
    EXPECT_EQ(level->getValue(), 7);

    // Labels match by exact case, so this event is refused with 0 and the value stays 7.
    EventView wrongTag("level", 99, false);
    EXPECT_EQ(level->eventHandler(&wrongTag), 0);
    EventStep step;
    EXPECT_EQ(level->eventHandler(&step), 0);
    // The same event, handed over directly this time, is accepted with 1 and applied again: 7 - 3
    // = 4.
    EXPECT_EQ(level->eventHandler(&add), 1);
    EXPECT_EQ(level->getValue(), 4);

    GameManager::getInstance().runFrame();
    terminal.sync();
    // "Level 4" is 7 long and centred on 13, so it fills columns 10 to 16 with a blank on either
    // side.
    EXPECT_EQ(terminal.row(0).substr(9, 9), " Level 4 ") << terminal.dump();
  });
}
