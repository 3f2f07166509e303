#ifndef ENGINE_EVENTKEYBOARD_H
#define ENGINE_EVENTKEYBOARD_H

#include "engine/Event.h"

constexpr const char KEYBOARD_EVENT[] = "__keyboard__";

// One key read from the terminal, as the curses key code (a character code for a printable
// key, a curses KEY_ code such as 259 for cursor up for a special key).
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
