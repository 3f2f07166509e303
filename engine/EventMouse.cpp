/*
 * Holds one mouse report as plain values: a new event has no action and cell (0, 0), and the
 * setters store what they get unchecked.
 */
#include "engine/EventMouse.h"

EventMouse::EventMouse()
    : Event(MOUSE_EVENT_ID), mouseAction(NO_MOUSE_ACTION), mouseX(0), mouseY(0) {}

void EventMouse::setMouseAction(MouseActionList action) {
  mouseAction = action;
}

MouseActionList EventMouse::getMouseAction() const {
  return mouseAction;
}

void EventMouse::setMouseX(int x) {
  mouseX = x;
}

void EventMouse::setMouseY(int y) {
  mouseY = y;
}

int EventMouse::getMouseX() const {
  return mouseX;
}

int EventMouse::getMouseY() const {
  return mouseY;
}
