#include "engine/InputManager.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/GraphicsManager.h"
#include "engine/LogManager.h"
#include "engine/TerminalGuard.h"

static_assert(KEY_CODE_DOWN == KEY_DOWN && KEY_CODE_UP == KEY_UP && KEY_CODE_LEFT == KEY_LEFT &&
                  KEY_CODE_RIGHT == KEY_RIGHT,
              "the keyboard event's cursor key codes are the ones curses delivers");

InputManager::InputManager()
    : queue(),
      queued(0),
      moreWaiting(false),
      hungUp(false),
      keptKey(-1),
      clicks(false),
      changesSeen(0) {}

InputManager& InputManager::getInstance() {
  static InputManager inputManager;
  return inputManager;
}

bool InputManager::isValid(std::string eventType) const {
  return eventType == KEYBOARD_EVENT || eventType == MOUSE_EVENT;
}

int InputManager::startUp() {
  LogManager::getInstance().writeLog("InputManager::startUp: InputManager starting\n");
  if (!GraphicsManager::getInstance().isStarted()) {
    return -1;
  }
  keypad(stdscr, TRUE);
  cbreak();
  nonl();
  noecho();
  curs_set(0);
  nodelay(stdscr, TRUE);
  set_escdelay(25);  // a short wait after Esc, as editors use: Esc alone must not stall a frame
  // These are the modes the game plays in, put back whenever it comes back from a stop.
  TerminalGuard::keepGameModes();
  queued = 0;
  moreWaiting = true;  // whatever curses read while starting
  hungUp = false;
  changesSeen = TerminalGuard::changes();
  if (clicks) {
    mousemask(ALL_MOUSE_EVENTS, nullptr);
    TerminalGuard::prepareScreen(true);
  }
  return Manager::startUp();
}

void InputManager::shutDown() {
  LogManager::getInstance().writeLog("InputManager::shutDown: Shutting down InputManager\n");
  curs_set(1);
  Manager::shutDown();
}

void InputManager::reportClicks(bool on) {
  clicks = on;
  if (!isStarted()) {
    return;
  }
  mousemask(on ? ALL_MOUSE_EVENTS : 0, nullptr);
  // The ways out of the game's screen turn off whatever this turned on.
  TerminalGuard::prepareScreen(on);
}

void InputManager::keepKey(int key) {
  keptKey = key;
}

void InputManager::getInput() {
  if (hungUp) {
    return;
  }
  // One look at the terminal says whether anything waits and whether it is still there; an
  // idle frame costs nothing more.
  pollfd terminal{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&terminal, 1, 0);
  if (ready > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    hangUp();
    return;
  }
  // A resize, or a continue after a stop, whatever size the terminal had meanwhile: the
  // screen is taken again at the terminal's size now. Curses may then have a word about it
  // among the keys.
  const unsigned long changes = TerminalGuard::changes();
  const bool changed = changes != changesSeen;
  if (changed) {
    changesSeen = changes;
    GraphicsManager::getInstance().resized();
  }
  if (ready > 0 || moreWaiting || changed) {
    readAll();
  }
  if (queued == 0) {
    return;
  }
  const Input input = queue[0];
  for (int i = 1; i < queued; i++) {
    queue[i - 1] = queue[i];
  }
  queued--;
  if (input.key == KEY_MOUSE) {
    EventMouse click;
    click.setMouseX(input.x);
    click.setMouseY(input.y);
    onEvent(&click);
    return;
  }
  EventKeyboard keyboard;
  keyboard.setKey(input.key);
  onEvent(&keyboard);
}

void InputManager::readWaiting() {
  if (isStarted() && !hungUp) {
    readAll();
  }
}

void InputManager::readAll() {
  moreWaiting = false;
  for (int count = 0; count < MAX_INPUTS_READ; count++) {
    errno = 0;
    const int key = wgetch(stdscr);
    if (key == ERR) {
      if (errno == EIO) {
        hangUp();
      }
      return;
    }
    if (key == GraphicsManager::getInstance().getAnswerKey()) {
      // The terminal's answer to a status request, not a key.
      GraphicsManager::getInstance().answered();
    } else if (key == KEY_RESIZE) {
      // Not a key the player pressed: curses found the terminal's size changed.
      GraphicsManager::getInstance().resized();
    } else if (key == KEY_MOUSE) {
      MEVENT mouse{};
      if (getmouse(&mouse) == OK && (mouse.bstate & BUTTON1_CLICKED) != 0) {
        keep(Input{KEY_MOUSE, mouse.x, mouse.y});
      }
    } else {
      keep(Input{key, 0, 0});
    }
  }
  moreWaiting = true;
}

void InputManager::keep(const Input& input) {
  if (queued == INPUT_QUEUE_LENGTH) {
    // The oldest input that is not the kept key goes; a queue of nothing but kept keys has
    // room for no more input, since those end the game anyway.
    int oldest = 0;
    while (oldest < queued && queue[oldest].key == keptKey) {
      oldest++;
    }
    if (oldest == queued) {
      return;
    }
    for (int i = oldest + 1; i < queued; i++) {
      queue[i - 1] = queue[i];
    }
    queued--;
  }
  queue[queued++] = input;
}

void InputManager::hangUp() {
  if (hungUp) {
    return;
  }
  hungUp = true;
  queued = 0;
  LogManager::getInstance().writeLog("InputManager::getInput: The terminal has gone away\n");
  // A terminal that went away without a hang-up signal ends the game just as one would.
  raise(SIGHUP);
}
