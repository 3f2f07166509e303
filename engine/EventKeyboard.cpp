/*
 * Holds one key code, stored unchecked, which reads 0 until setKey runs.
 */
#include "engine/EventKeyboard.h"

EventKeyboard::EventKeyboard() : Event(KEYBOARD_EVENT_ID), key(0) {}

void EventKeyboard::setKey(int newKey) {
  key = newKey;
}

int EventKeyboard::getKey() const {
  return key;
}
