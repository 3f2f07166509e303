#include "engine/InputManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/GameManager.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"

namespace {

struct Listener {
  Probe* probe = new Probe("listener");
  std::vector<int> keys;
  std::vector<std::pair<int, int>> clicks;
  std::vector<int> actions;

  Listener() {
    probe->registerInterest("__keyboard__");
    probe->registerInterest("__mouse__");
    probe->react = [this](Event* event) {
      if (event->getType() == "__keyboard__") {
        keys.push_back(static_cast<EventKeyboard*>(event)->getKey());
      } else if (event->getType() == "__mouse__") {
        EventMouse* mouse = static_cast<EventMouse*>(event);
        clicks.emplace_back(mouse->getMouseX(), mouse->getMouseY());
        actions.push_back(mouse->getMouseAction());
      }
    };
  }
};

volatile sig_atomic_t hangUps = 0;

void countHangUp(int) {
  hangUps = hangUps + 1;
}

// Makes the terminal this process's controlling terminal, in a session of its own, and hands
// its foreground to another process group: this process is then in the background of its
// terminal, with no shell left to stop it and bring it back, and every read of the terminal
// fails with an input/output error.
class InTheBackground {
 public:
  InTheBackground() {
    if (setsid() < 0 || ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) {
      ADD_FAILURE() << "cannot take the terminal as the controlling terminal";
      return;
    }
    foreground = fork();
    if (foreground == 0) {
      setpgid(0, 0);
      pause();
      _exit(0);
    }
    if (foreground < 0 || setpgid(foreground, foreground) != 0 ||
        tcsetpgrp(STDIN_FILENO, foreground) != 0) {
      ADD_FAILURE() << "cannot hand the terminal's foreground over";
    }
  }
  InTheBackground(const InTheBackground&) = delete;
  InTheBackground& operator=(const InTheBackground&) = delete;
  ~InTheBackground() {
    if (foreground > 0) {
      kill(foreground, SIGKILL);
      waitpid(foreground, nullptr, 0);
    }
  }

 private:
  pid_t foreground = -1;
};

}  // namespace

TEST(InputManager, OneKeyPerFrameInTypingOrder) {
  runScenario([](Terminal& terminal) {
    startGame();
    Listener listener;
    runFrames(3);
    EXPECT_TRUE(listener.keys.empty());  // nothing typed: nothing sent, and no waiting

    terminal.typeKey(VTERM_KEY_UP);
    terminal.typeChar('q');
    terminal.typeKey(VTERM_KEY_LEFT);
    terminal.typeKey(VTERM_KEY_ENTER);
    runFrames(1);
    EXPECT_EQ(listener.keys, std::vector<int>{KEY_CODE_UP});
    runFrames(1);
    EXPECT_EQ(listener.keys, (std::vector<int>{KEY_CODE_UP, 'q'}));
    runFrames(4);
    // Enter comes as a carriage return, since newline translation is off.
    EXPECT_EQ(listener.keys, (std::vector<int>{KEY_CODE_UP, 'q', KEY_CODE_LEFT, '\r'}));

    terminal.typeKey(VTERM_KEY_DOWN);
    terminal.typeKey(VTERM_KEY_RIGHT);
    terminal.typeChar('p');
    runFrames(3);
    EXPECT_EQ(listener.keys, (std::vector<int>{KEY_CODE_UP, 'q', KEY_CODE_LEFT, '\r', KEY_CODE_DOWN,
                                               KEY_CODE_RIGHT, 'p'}));
  });
}

// Under a terminal description that names no keypad keys (screen, tmux-256color) the keypad's
// application mode sends ESC O q for keypad 1, which curses does not know: its q was read as
// q and ended the game. A sequence curses does not know is dropped whole, even when it comes
// in over more than one frame; an Esc of its own, or before a plain key, stays a key.
TEST(InputManager, AControlSequenceCursesDoesNotKnowIsDroppedWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // one frame each
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"keypad 1 and 0 in application mode", {"\033Oq\033Op", "i"}, {'i'}},
      {"a sequence of parameters", {"\033[99;7~p"}, {'p'}},
      {"a sequence over two frames", {"\033[12", "3;4~", "q"}, {'q'}},
      {"Esc before a letter", {"\033i"}, {27, 'i'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScenario([&c](Terminal& terminal) {
      startGame();
      Listener listener;
      for (const std::string& bytes : c.typed) {
        terminal.typeBytes(bytes);
        usleep(60000);  // longer than curses waits after an Esc
        runFrames(1);
      }
      runFrames(4);
      EXPECT_EQ(listener.keys, c.keys);
    });
  }
}

TEST(InputManager, KeysTypedFasterThanFramesNeverLagFarBehind) {
  // One frame's worth of typing each, all read in that frame: the queue keeps the newest few
  // keys and every q, so the game stays a few frames behind the keyboard at most.
  struct Case {
    const char* what;
    std::vector<VTermKey> keys;  // VTERM_KEY_NONE stands for q
    std::vector<int> delivered;  // over the following frames
    int kept;                    // the key never dropped, as the start screen names q
  };
  const std::vector<VTermKey> held(1000, VTERM_KEY_UP);
  std::vector<VTermKey> heldThenQ = held;
  heldThenQ.push_back(VTERM_KEY_NONE);
  std::vector<VTermKey> qThenHeld = {VTERM_KEY_NONE};
  qThenHeld.insert(qThenHeld.end(), held.begin(), held.end());
  const Case cases[] = {
      // A stuck arrow key, then q: q acts in the fourth frame instead of after 1,000.
      {"1000 arrows, q", heldThenQ, {KEY_CODE_UP, KEY_CODE_UP, KEY_CODE_UP, 'q'}, 'q'},
      {"q, 1000 arrows", qThenHeld, {'q', KEY_CODE_UP, KEY_CODE_UP, KEY_CODE_UP}, 'q'},
      // With no key named, q is dropped like any other.
      {"q, 1000 arrows, nothing kept",
       qThenHeld,
       {KEY_CODE_UP, KEY_CODE_UP, KEY_CODE_UP, KEY_CODE_UP},
       -1},
      {"left, q, then four more",
       {VTERM_KEY_LEFT, VTERM_KEY_NONE, VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_RIGHT,
        VTERM_KEY_ENTER},
       {'q', KEY_CODE_DOWN, KEY_CODE_RIGHT, '\r'},
       'q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runScenario([&c](Terminal& terminal) {
      startGame();
      InputManager::getInstance().keepKey(c.kept);
      Listener listener;
      runFrames(1);  // the keypad is in application mode from here
      for (VTermKey key : c.keys) {
        if (key == VTERM_KEY_NONE) {
          terminal.typeChar('q');
        } else {
          terminal.typeKey(key);
        }
      }
      runFrames(static_cast<int>(c.delivered.size()) + 5);
      EXPECT_EQ(listener.keys, c.delivered);
    });
  }
}

TEST(InputManager, AHeldKeyStopsSoonAfterItIsReleased) {
  runScenario([](Terminal& terminal) {
    startGame();
    Listener listener;
    runFrames(1);
    // An auto-repeat of two keys a frame, about 60 a second, held for a second.
    for (int frame = 0; frame < 30; frame++) {
      terminal.typeKey(VTERM_KEY_RIGHT);
      terminal.typeKey(VTERM_KEY_RIGHT);
      runFrames(1);
    }
    EXPECT_EQ(listener.keys.size(), 30u);  // one a frame, never more
    runFrames(10);
    const size_t afterRelease = listener.keys.size() - 30;
    EXPECT_LT(afterRelease, static_cast<size_t>(INPUT_QUEUE_LENGTH)) << afterRelease;
    EXPECT_GT(afterRelease, 0u);  // the last few presses still count
  });
}

TEST(InputManager, ButtonOneClickBecomesAMouseEventOnceClicksAreAskedFor) {
  runScenario([](Terminal& terminal) {
    startGame();
    Listener listener;
    // The game itself handles no click: mouse reports stay off, and the terminal's own
    // selection works. The game used to turn them on regardless.
    runFrames(1);
    terminal.sync();
    EXPECT_FALSE(terminal.mouseReports());

    InputManager::getInstance().reportClicks(true);
    terminal.sync();
    EXPECT_TRUE(terminal.mouseReports());
    terminal.click(12, 7, 1);
    runFrames(3);
    ASSERT_EQ(listener.clicks.size(), 1u);
    EXPECT_EQ(listener.clicks[0], std::make_pair(12, 7));
    EXPECT_EQ(listener.actions[0], NO_MOUSE_ACTION);

    terminal.click(3, 4, 3);  // the right button: dropped
    runFrames(3);
    EXPECT_EQ(listener.clicks.size(), 1u);
    EXPECT_TRUE(listener.keys.empty());  // mouse reports never arrive as keys

    InputManager::getInstance().reportClicks(false);
    terminal.sync();
    EXPECT_FALSE(terminal.mouseReports());
  });
}

TEST(InputManager, ValidTypesAndStartingBeforeGraphics) {
  runScenario([](Terminal&) {
    InputManager& input = InputManager::getInstance();
    EXPECT_TRUE(input.isValid("__keyboard__"));
    EXPECT_TRUE(input.isValid("__mouse__"));
    EXPECT_FALSE(input.isValid("__step__"));
    EXPECT_FALSE(input.isValid(""));

    termios before{};
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &before), 0);
    EXPECT_EQ(input.startUp(), -1);
    EXPECT_FALSE(input.isStarted());
    termios after{};
    ASSERT_EQ(tcgetattr(STDIN_FILENO, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);  // still echoing, still line by line
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
  });
}

// A terminal that refuses to be read is as good as gone: a game left in the background of its
// terminal with no shell to bring it back, once a key is typed, ends as a hang-up would end it,
// once, and says so in its log, instead of running on where no key can reach it.
TEST(InputManager, ATerminalThatRefusesToBeReadEndsTheGameAsAHangUpDoes) {
  runScenario([](Terminal& terminal) {
    startGame();
    Listener listener;
    runFrames(1);
    struct sigaction counting {};
    sigemptyset(&counting.sa_mask);
    counting.sa_handler = countHangUp;
    sigaction(SIGHUP, &counting, nullptr);  // in place of the game's own, which ends the loop
    const InTheBackground background;
    runFrames(3);
    EXPECT_EQ(hangUps, 0) << "nothing typed, nothing read";

    terminal.typeChar('x');
    runFrames(5);
    EXPECT_EQ(hangUps, 1);
    EXPECT_TRUE(listener.keys.empty());
    const std::vector<std::string> log = logMessages();
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "InputManager::getInput: The terminal has gone away"),
        1);
  });
}
