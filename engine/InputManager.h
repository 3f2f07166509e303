#ifndef ENGINE_INPUTMANAGER_H
#define ENGINE_INPUTMANAGER_H

#include <string>

#include "engine/Manager.h"

// Turns terminal input into events: once per frame it reads at most one key or mouse click and
// sends it as an EventKeyboard or EventMouse to the objects registered for that type.
class InputManager : public Manager {
 public:
  static InputManager& getInstance();

  // True for "__keyboard__" and "__mouse__" only.
  bool isValid(std::string eventType) const override;
  // Sets the input modes (keys at once, no echo, cursor keys decoded, hidden cursor,
  // non-blocking reads, mouse reports). Returns 0, or -1 (nothing changed) when the graphics
  // manager has not started.
  int startUp() override;
  // Shows the cursor again.
  void shutDown() override;

  // Reads at most one pending input and delivers it at once: a key as an EventKeyboard, a
  // button-1 click as an EventMouse; other mouse reports are dropped, and a change of the
  // terminal's size is handed to the graphics manager.
  void getInput();

 private:
  InputManager();
};

#endif  // ENGINE_INPUTMANAGER_H
