/*
 * Checks how a captured word fills up, first by handing letters straight to a `CapturedString`,
 * then by announcing them so that they reach the word as events. What the word shows is read back
 * through its view string, where a blank marks a place still open. Completion is seen from
 * outside: a line in the log, a `LevelChange` object in the world and a hero that is no longer
 * solid. The last tests set the word beside its `TargetString`, in how they answer view events and
 * how they are drawn.
 */
#include "gameplay/CapturedString.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/EventView.h"
#include "engine/GameManager.h"
#include "engine/WorldManager.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/TargetString.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"
#include "tests/support/WorldQueries.h"

namespace {

// Reads the whole log anew on each call, so the result is a running total for the scenario and not
// the number since the last call. Each search resumes one character past the previous match, which
// keeps the loop moving forward.
int completions() {
  const std::string log = readFile("log.txt");
  int count = 0;
  for (size_t at = log.find("Completed string!\n"); at != std::string::npos;
       at = log.find("Completed string!\n", at + 1)) {
    count++;
  }
  return count;
}

}  // namespace

TEST(CapturedString, FillsTheLeftmostOpenPlaceOfEachLetter) {
  struct Case {
    std::string word;
    std::string letters;
    std::string spelled;
  };
  // Letters go in from left to right, which matters for the wildcard: in BOUNCE, B and N take
  // places 0 and 3, so the `*` that follows finds place 1 open and reveals the O.
  const Case cases[] = {
      {"REDISBAD", "D", "  D     "},
      {"REDISBAD", "DD", "  D    D"},
      {"REDISBAD", "DDD", "  D    D"},  // all the D's are in: nothing changes
      {"WELCOME", "EEO", " E  O E"},
      {"BOUNCE", "BN*", "BO N  "},  // the wildcard reveals the leftmost open letter
      {"HI", "Q", "  "},            // not in the word
      {"hi", "H", "H "},            // the word is spelled in capitals
      {"HI", "h", "  "},            // and only capitals fill it
  };
  runInMemory([&](MemoryConsole&) {
    startGame();
    for (const Case& c : cases) {
      CapturedString* word = new CapturedString(c.word);
      for (char letter : c.letters) {
        word->addLetter(letter);
      }
      EXPECT_EQ(word->getViewString(), c.spelled) << c.word << " after " << c.letters;
      // A marked object goes only when a frame ends, so one frame is run to have the word out of
      // the world before the next case makes its own.
      WorldManager::getInstance().markForDelete(word);
      runFrames(1);
    }
    // No case fills its whole word, so even surplus and unmatched letters must not log a
    // completion.
    EXPECT_EQ(completions(), 0);
  });
}

TEST(CapturedString, CompletingTheWordWinsTheLevelOnce) {
  runInMemory([](MemoryConsole&) {
    startGame();
    LevelHandler::getInstance();
    // A probe typed "Hero" is enough here, since the test only looks at its solidness after the
    // win.
    Probe* hero = new Probe("Hero");
    CapturedString* word = new CapturedString("HI");
    EXPECT_EQ(word->getType(), "CapturedString");
    EXPECT_EQ(word->getPosition().getX(), 39);
    EXPECT_EQ(word->getPosition().getY(), 1);
    announceLetter('H');
    EXPECT_EQ(word->getViewString(), "H ");
    announceLetter('Q');
    EXPECT_EQ(word->getViewString(), "H ");
    EXPECT_EQ(countOf("LevelChange"), 0);
    announceLetter('I');
    EXPECT_EQ(word->getViewString(), "HI");
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(hero->getSolidness(), NOT_SOLID);
    EXPECT_EQ(countOf("LevelChange"), 1);
    // Another letter or wildcard arriving in the same move changes nothing.
    announceLetter('*');
    announceLetter('H');
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(countOf("LevelChange"), 1);
  });
}

TEST(CapturedString, WildcardAsTheLastLetterCompletesTheWord) {
  runInMemory([](MemoryConsole&) {
    startGame();
    CapturedString* word = new CapturedString("GO");
    announceLetter('O');
    // With the O in, the G is the only open place, so the wildcard has to both fill it and finish
    // the word.
    announceLetter('*');
    EXPECT_EQ(word->getViewString(), "GO");
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(countOf("LevelChange"), 1);
  });
}

TEST(CapturedString, ViewEventsChangeNeitherWord) {
  runInMemory([](MemoryConsole&) {
    startGame();
    CapturedString* captured = new CapturedString("DANGER");
    TargetString* target = new TargetString("danger");
    EXPECT_EQ(target->getViewString(), "danger");  // shown as given
    EXPECT_EQ(captured->getCompleteString(), "DANGER");
    // Six blanks are exactly what the captured word shows before any letter is in, so the event is
    // turned down even though its tag matches the view string.
    EventView atCaptured("      ", 5, false);
    EXPECT_EQ(captured->eventHandler(&atCaptured), 0);
    EXPECT_EQ(captured->getValue(), 0);
    EventView atTarget("danger", 5, false);
    EXPECT_EQ(target->eventHandler(&atTarget), 1);
    EXPECT_EQ(target->getValue(), 5);  // hidden: the word is drawn without it
    EXPECT_EQ(target->getViewString(), "danger");
  });
}

TEST(CapturedString, BothWordsAreFramedAtTheTop) {
  runScenario([](Terminal& terminal) {
    startGame();
    new CapturedString("WELCOME");
    TargetString* target = new TargetString("WELCOME");
    EXPECT_EQ(target->getType(), "TargetString");
    announceLetter('E');
    announceLetter('E');
    announceLetter('O');
    runFrames(1);
    terminal.sync();
    // " WELCOME " is 9 long: centred on 65 it covers 61 to 69, with bars at 60 and 70.
    EXPECT_EQ(terminal.row(0).substr(60, 11), " --------- ") << terminal.dump();
    EXPECT_EQ(terminal.row(1).substr(60, 11), "| WELCOME |") << terminal.dump();
    EXPECT_EQ(terminal.row(2).substr(60, 11), " --------- ");
    // The two E's take places 1 and 6 and the O place 4; with a space and a bar on either side
    // that makes 11 columns, 34 to 44, centred on 39.
    EXPECT_EQ(terminal.row(1).substr(34, 11), "|  E  O E |") << terminal.dump();
    // Column 62 holds the W, after the bar at 60 and the space at 61.
    EXPECT_EQ(terminal.cell(62, 1).color, 7);
    EXPECT_TRUE(terminal.cell(62, 1).bold);
  });
}
