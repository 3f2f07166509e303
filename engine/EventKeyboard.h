#ifndef ENGINE_EVENTKEYBOARD_H
#define ENGINE_EVENTKEYBOARD_H

#include "engine/Event.h"

constexpr const char KEYBOARD_EVENT[] = "__keyboard__";
const int KEYBOARD_EVENT_ID = 2;

// The codes of the cursor keys, as curses decodes them with the keypad on (the input manager
// checks them against curses' own).
constexpr int KEY_CODE_DOWN = 258;
constexpr int KEY_CODE_UP = 259;
constexpr int KEY_CODE_LEFT = 260;
constexpr int KEY_CODE_RIGHT = 261;

// One key read from the terminal, as the curses key code: the character code for a printable
// key (Enter comes as '\r'), a curses code such as KEY_CODE_UP for a special key.
class EventKeyboard : public Event {
 public:
  // Type "__keyboard__", key 0.
  EventKeyboard();

  void setKey(int key);
  int getKey() const;

 private:
  int key;
};

#endif  // ENGINE_EVENTKEYBOARD_H
