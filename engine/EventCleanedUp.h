#ifndef ENGINE_EVENTCLEANEDUP_H
#define ENGINE_EVENTCLEANEDUP_H

#include "engine/Event.h"

constexpr const char CLEANED_UP_EVENT[] = "__cleanedup__";
const int CLEANED_UP_EVENT_ID = 7;

// Sent by the world manager once per update to every object registered for it, after the
// objects marked for deletion are gone and before a requested level is entered: a level asked
// for then is the one the same frame draws.
class EventCleanedUp : public Event {
 public:
  // Type "__cleanedup__".
  EventCleanedUp();
};

#endif  // ENGINE_EVENTCLEANEDUP_H
