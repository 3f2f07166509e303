#ifndef ENGINE_EVENTOUT_H
#define ENGINE_EVENTOUT_H

#include "engine/Event.h"

constexpr const char OUT_EVENT[] = "__out__";
const int OUT_EVENT_ID = 5;

// Handed to an object whose move has just crossed an edge of the screen.
class EventOut : public Event {
 public:
  // Type "__out__".
  EventOut();
};

#endif  // ENGINE_EVENTOUT_H
