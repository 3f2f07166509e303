#ifndef ENGINE_EVENTMOUSE_H
#define ENGINE_EVENTMOUSE_H

#include "engine/Event.h"

constexpr const char MOUSE_EVENT[] = "__mouse__";
const int MOUSE_EVENT_ID = 3;

// What the mouse did. The input manager leaves every event at NO_MOUSE_ACTION: a receiver
// learns only where the button-1 click happened.
enum MouseActionList {
  CLICKED = 0,
  PRESSED = 1,
  RELEASED = 2,
  MOVED = 3,
  NO_MOUSE_ACTION = 4,
};

// A click of mouse button 1 at a screen cell (not converted to world coordinates).
class EventMouse : public Event {
 public:
  // Type "__mouse__", action NO_MOUSE_ACTION, cell (0, 0).
  EventMouse();

  void setMouseAction(MouseActionList action);
  MouseActionList getMouseAction() const;
  void setMouseX(int x);
  void setMouseY(int y);
  int getMouseX() const;
  int getMouseY() const;

 private:
  MouseActionList mouseAction;
  int mouseX;
  int mouseY;
};

#endif  // ENGINE_EVENTMOUSE_H
