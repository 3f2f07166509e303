/*
 * Passes terminal input to registered objects at a rate of at most one event per frame. getInput
 * checks the terminal, lets readAll fill the queue through keep, then removes the front entry and
 * sends it. Once hangUp has run, getInput does nothing until the next successful startUp. The
 * terminal must be open before startUp, so the graphics manager has to start first.
 */
#include "engine/InputManager.h"

#include <signal.h>

#include "engine/Console.h"
#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/LogManager.h"

InputManager::InputManager()
    : queue(), queued(0), moreWaiting(false), hungUp(false), keptKey(-1), clicks(false) {}

InputManager& InputManager::getInstance() {
  static InputManager inputManager;
  return inputManager;
}

bool InputManager::isValid(std::string eventType) const {
  return eventType == KEYBOARD_EVENT || eventType == MOUSE_EVENT;
}

int InputManager::startUp() {
  LogManager::getInstance().writeLog("InputManager::startUp: InputManager starting\n");
  Console& console = Console::get();
  if (!console.isOpen()) {
    return -1;
  }
  queued = 0;
  moreWaiting = true;  // whatever the terminal read while starting
  hungUp = false;
  // A wish made before start-up was only stored by reportClicks; it reaches the terminal here.
  if (clicks) {
    console.reportClicks(true);
  }
  return Manager::startUp();
}

void InputManager::shutDown() {
  LogManager::getInstance().writeLog("InputManager::shutDown: Shutting down InputManager\n");
  Manager::shutDown();
}

void InputManager::reportClicks(bool on) {
  clicks = on;
  if (isStarted()) {
    Console::get().reportClicks(on);
  }
}

void InputManager::keepKey(int key) {
  keptKey = key;
}

void InputManager::getInput() {
  if (hungUp) {
    return;
  }
  const int waiting = Console::get().waiting();
  if (waiting < 0) {
    hangUp();
    return;
  }
  // A count of zero does not skip the read when the last one stopped at its limit or the manager
  // has just started.
  if (waiting > 0 || moreWaiting) {
    readAll();
  }
  if (queued == 0) {
    return;
  }
  // Copied out and removed before onEvent runs, so the queue is already consistent while handlers
  // work.
  const Input input = queue[0];
  for (int i = 1; i < queued; i++) {
    queue[i - 1] = queue[i];
  }
  queued--;
  if (input.click) {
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

void InputManager::readAll() {
  Console& console = Console::get();
  // Set again only if the loop uses up its whole allowance; inputs of kind OTHER count towards it
  // too.
  moreWaiting = false;
  for (int count = 0; count < MAX_INPUTS_READ; count++) {
    const ConsoleInput read = console.read();
    switch (read.kind) {
      case ConsoleInput::NOTHING:
        return;
      case ConsoleInput::GONE:
        hangUp();
        return;
      case ConsoleInput::KEY:
        keep(Input{false, read.key, 0, 0});
        break;
      case ConsoleInput::CLICK:
        keep(Input{true, 0, read.x, read.y});
        break;
      case ConsoleInput::OTHER:
        break;
    }
  }
  moreWaiting = true;
}

void InputManager::keep(const Input& input) {
  if (queued == INPUT_QUEUE_LENGTH) {
    // The oldest input that is not the kept key goes; a queue of nothing but kept keys has
    // room for no more input, since those end the game anyway.
    int oldest = 0;
    // With K kept and K, a, b, c queued, a new d pushes out a and leaves K, b, c, d. Clicks are
    // tested first because their key field is only a filler 0.
    while (oldest < queued && !queue[oldest].click && queue[oldest].key == keptKey) {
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
  // Set before the signal is raised, so later frames neither read the terminal nor raise it again.
  // Emptying the queue also makes getInput return without an event after readAll.
  hungUp = true;
  queued = 0;
  LogManager::getInstance().writeLog("InputManager::getInput: The terminal has gone away\n");
  // A terminal that went away without a hang-up signal ends the game just as one would.
  raise(SIGHUP);
}
