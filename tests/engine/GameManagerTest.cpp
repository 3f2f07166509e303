#include "engine/GameManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "engine/WorldManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"

namespace {

GameManager& game() {
  return GameManager::getInstance();
}

// What the pacing test saw of the loop, where its pause function can reach it.
struct Pacing {
  int frame = 0;      // frames whose step has arrived
  Clock workEnded;    // at the end of the step's work
  Clock frameBegan;   // no later than this frame began: when the frame before ended its work
  long workMs = 0;    // the step's own work in this frame, as the engine's clock counts it
  int pauses = 0;     // pauses asked for
  int pausedIn = 0;   // the frame of the last one
  long asked = 0;     // its milliseconds
  long shortest = 0;  // the least it may be
};
Pacing* pacing = nullptr;

void watchPause(long milliseconds) {
  pacing->pauses++;
  pacing->pausedIn = pacing->frame;
  pacing->asked = milliseconds;
  pacing->shortest = 33 - pacing->frameBegan.split();
}

// The wall clock as the clock-stepping test has it: the real one, less `clockSetBack`
// milliseconds once the test has set it back.
long clockSetBack = 0;

int steppedClock(clockid_t clock, timespec* time) {
  const int result = clock_gettime(clock, time);
  const long seconds = clockSetBack / 1000;
  const long nanoseconds = (clockSetBack % 1000) * 1000000;
  time->tv_sec -= seconds;
  time->tv_nsec -= nanoseconds;
  if (time->tv_nsec < 0) {
    time->tv_nsec += 1000000000;
    time->tv_sec--;
  }
  return result;
}

std::vector<long> pausesAsked;

void notePause(long milliseconds) {
  pausesAsked.push_back(milliseconds);
}

}  // namespace

TEST(GameManager, StartsAndStopsTheManagersInOrder) {
  runScenario([](Terminal& terminal) {
    EXPECT_EQ(game().startUp(true, 7), 0);
    terminal.sync();
    EXPECT_FALSE(terminal.cursorVisible());
    game().shutDown();
    terminal.sync();
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(logMessages(), (std::vector<std::string>{
                                 "GameManager::startUp: Log Manager started",
                                 "GraphicsManager::startUp: GraphicsManager starting",
                                 "GameManager::startUp: Graphics Manager started",
                                 "InputManager::startUp: InputManager starting",
                                 "GameManager::startUp: Input Manager started",
                                 "WorldManager::startUp: Starting WorldManager",
                                 "GameManager::startUp: World Manager started",
                                 "ResourceManager::startUp: ResourceManager starting",
                                 "GameManager::startUp: Resource Manager started",
                                 "ResourceManager::shutDown: Shutting down ResourceManager",
                                 "WorldManager::shutDown: Shutting down WorldManager",
                                 "InputManager::shutDown: Shutting down InputManager",
                                 "GraphicsManager::shutDown: Shutting down GraphicsManager",
                                 "LogManager::shutDown: Log Manager shutting down",
                             }));
  });
}

TEST(GameManager, TheLoopRunsUntilGameOverThenShutsDown) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Probe* counter = new Probe("counter");
    counter->registerInterest("__step__");
    counter->registerInterest("__step__");  // twice: two steps a frame
    int frames = 0;
    counter->react = [&](Event*) {
      frames++;
      if (frames == 6) {
        game().setGameOver();
      }
      if (frames == 2) {
        // Taken back before the top of the next frame: the loop goes on.
        game().setGameOver();
        game().setGameOver(false);
      }
    };
    game().run(1);
    EXPECT_EQ(frames, 6);  // three frames of two steps each
    EXPECT_EQ(game().getFrameTime(), 1);
    const std::vector<std::string> messages = logMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front(), "GameManager::startUp: Log Manager started");
    EXPECT_EQ(messages.back(), "LogManager::shutDown: Log Manager shutting down");
    const std::vector<std::string> wanted = {
        "GameManager::run: Game loop begins", "GameManager::setGameOver: Game Over!",
        "GameManager::setGameOver: Game Over!", "GameManager::run: Game loop ends",
        "ResourceManager::shutDown: Shutting down ResourceManager"};
    std::vector<std::string> found;
    for (const std::string& message : messages) {
      if (std::find(wanted.begin(), wanted.end(), message) != wanted.end()) {
        found.push_back(message);
      }
    }
    EXPECT_EQ(found, wanted);
  });
}

TEST(GameManager, AnOverrunFrameIsFollowedAtOnceAndAShortOneSleepsOutItsRest) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Pacing watched;
    pacing = &watched;
    Probe* worker = new Probe("worker");
    worker->registerInterest("__step__");
    worker->react = [&](Event*) {
      watched.frame++;
      watched.frameBegan = watched.workEnded;
      Clock work;
      // The first frame takes 40 ms, longer than its 33; the second 10.
      usleep(watched.frame == 1 ? 40000 : 10000);
      watched.workMs = work.split();
      watched.workEnded = Clock();
      if (watched.frame == 2) {
        game().setGameOver();
      }
    };
    game().setPause(watchPause);
    game().run(33);
    // No pause after the long frame, and the one after it is not cut short to make up: it
    // sleeps 33 ms less its own length, which lies between its step's work and all of it
    // since the first frame's work ended.
    EXPECT_EQ(watched.pauses, 1);
    EXPECT_EQ(watched.pausedIn, 2);
    EXPECT_GE(watched.asked, watched.shortest);
    EXPECT_LE(watched.asked, 33 - watched.workMs);
  });
}

// The wall clock set back an hour while a frame ran (a time server's step, date -s) used to
// make the loop sleep out the hour: the game answered no key, q included, until then.
TEST(GameManager, AClockSetBackOrForwardDuringAFrameNeverMakesTheLoopWaitLongerThanAFrame) {
  struct Case {
    const char* name;
    long setBack;  // milliseconds; negative for a step forward
  };
  const Case cases[] = {
      {"an hour back", 3600L * 1000},
      {"a second back", 1000},
      {"a day forward", -86400L * 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScenario([&c](Terminal&) {
      startGame();
      clockSetBack = 0;
      pausesAsked.clear();
      Clock::setReading(steppedClock);
      Probe* stepper = new Probe("stepper");
      stepper->registerInterest("__step__");
      int frame = 0;
      stepper->react = [&](Event*) {
        frame++;
        if (frame == 2) {
          clockSetBack += c.setBack;
        } else if (frame == 4) {
          game().setGameOver();
        }
      };
      game().setPause(notePause);
      game().run(33);
      Clock::setReading(nullptr);
      EXPECT_EQ(frame, 4);
      EXPECT_FALSE(pausesAsked.empty());
      for (const long asked : pausesAsked) {
        EXPECT_GT(asked, 0);
        EXPECT_LE(asked, 33);
      }
    });
  }
}

TEST(GameManager, ObjectMadeDuringTheStepGetsThatStep) {
  runInMemory([](MemoryConsole&) {
    startGame();
    Probe* parent = new Probe("parent");
    parent->registerInterest("__step__");
    Probe* child = nullptr;
    parent->react = [&](Event*) {
      if (child == nullptr) {
        child = new Probe("child");
        child->registerInterest("__step__");
      }
    };
    runFrames(1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->count("__step__"), 1);
    runFrames(1);
    EXPECT_EQ(child->count("__step__"), 2);
  });
}

TEST(GameManager, FailingManagersSuppressTheirStartedLines) {
  runInMemory([](MemoryConsole&) {
    // A folder named log.txt cannot be opened as the log: the log fails, the rest start, and
    // only the lines that do not depend on the log would be written (to nowhere).
    ASSERT_EQ(mkdir("log.txt", 0755), 0);
    EXPECT_EQ(game().startUp(true, 1), -1);
    EXPECT_TRUE(GraphicsManager::getInstance().isStarted());
    EXPECT_TRUE(InputManager::getInstance().isStarted());
    EXPECT_TRUE(WorldManager::getInstance().isStarted());
    runFrames(2);  // the game runs regardless
    game().shutDown();
  });
}

// With too few descriptors the log took the last ones, curses could not read the terminal's
// description, and the game slept on a blank screen while nothing said what had failed. The
// log never holds the last descriptor, and a manager that cannot start is named with the
// reason.
TEST(GameManager, TheLogLeavesTheTerminalADescriptorAndAFailureIsNamed) {
#ifdef WORDCATCH_UNDER_ASAN
  GTEST_SKIP() << "the sanitizers open descriptors of their own (a pipe to test memory before "
                  "they read it) and report false faults without them";
#endif
  struct Case {
    const char* name;
    int free;  // descriptors the process may still open
    bool graphicsStarts;
    bool logged;
    const char* failure;
  };
  const Case cases[] = {
      {"none", 0, false, false,
       "the graphics manager could not start curses on this terminal: Too many open files"},
      {"one: the log gives way", 1, true, false, ""},
      {"two: the log and the terminal", 2, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScenario([&c](Terminal& terminal) {
      // The lowest free number is the one the next open takes; a limit just above it leaves
      // that many to open.
      const int lowest = fcntl(STDIN_FILENO, F_DUPFD, 0);
      ASSERT_GE(lowest, 0);
      close(lowest);
      rlimit limit{};
      ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
      limit.rlim_cur = static_cast<rlim_t>(lowest) + static_cast<rlim_t>(c.free);
      ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);

      const int total = game().startUp(true, 1);
      EXPECT_EQ(total == 0, c.graphicsStarts && c.logged);
      EXPECT_EQ(GraphicsManager::getInstance().isStarted(), c.graphicsStarts);
      EXPECT_EQ(InputManager::getInstance().isStarted(), c.graphicsStarts);
      EXPECT_EQ(LogManager::getInstance().isStarted(), c.logged);
      EXPECT_EQ(game().getStartUpFailure(), c.failure);
      game().shutDown();
      terminal.sync();
      EXPECT_FALSE(terminal.altScreen());
      EXPECT_TRUE(terminal.cursorVisible());
      struct stat logFile {};
      EXPECT_EQ(stat("log.txt", &logFile) == 0 && logFile.st_size > 0, c.logged);
    });
  }
}

TEST(GameManager, FramesAllocateNoMemoryForStepsMovesOrQueries) {
  runInMemory([](MemoryConsole&) {
    startGame();
    // Objects that take steps, move, collide with each other and cross the screen's edges,
    // without sprites (drawing a sprite copies its frame; that is not at issue here).
    struct Quiet : Object {
      int eventHandler(Event*) override { return 1; }
    };
    for (int i = 0; i < 200; i++) {
      Object* object = new Quiet;
      object->setPosition(Position(i % 80, i % 24));
      object->setBox(Box(Position(0, 0), 2, 1));
      object->setSolidness(i % 3 == 0 ? NOT_SOLID : SOLID_NONBLOCKING);
      object->setXVelocity(i % 2 == 0 ? 0.7f : -1.3f);
      object->setYVelocity(i % 5 == 0 ? 0.4f : 0.0f);
      object->setAltitude(i % 5);
      object->registerInterest("__step__");
    }
    runFrames(5);  // curses sets itself up on the first frames
    AllocationCounter counter;
    runFrames(30);
    EXPECT_EQ(counter.count(), 0);
    std::string* counted = new std::string(40, 'x');  // the counter does see allocations
    EXPECT_GE(counter.count(), 1);
    delete counted;
  });
}
