#include "engine/InputManager.h"

#include <curses.h>

#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/GraphicsManager.h"
#include "engine/LogManager.h"

InputManager::InputManager() = default;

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
  mousemask(ALL_MOUSE_EVENTS, nullptr);
  return Manager::startUp();
}

void InputManager::shutDown() {
  LogManager::getInstance().writeLog("InputManager::shutDown: Shutting down InputManager\n");
  curs_set(1);
  Manager::shutDown();
}

void InputManager::getInput() {
  const int key = wgetch(stdscr);
  if (key == ERR) {
    return;
  }
  if (key == KEY_RESIZE) {
    // Not a key the player pressed: the terminal changed size.
    GraphicsManager::getInstance().resized();
    return;
  }
  if (key == KEY_MOUSE) {
    MEVENT mouse{};
    if (getmouse(&mouse) == OK && (mouse.bstate & BUTTON1_CLICKED) != 0) {
      EventMouse click;
      click.setMouseX(mouse.x);
      click.setMouseY(mouse.y);
      onEvent(&click);
    }
    return;
  }
  EventKeyboard keyboard;
  keyboard.setKey(key);
  onEvent(&keyboard);
}
