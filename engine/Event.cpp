#include "engine/Event.h"

#include <deque>

#include "engine/EventCleanedUp.h"
#include "engine/EventCollision.h"
#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/EventView.h"

namespace {

static_assert(UNDEFINED_EVENT_ID == 0 && STEP_EVENT_ID == 1 && KEYBOARD_EVENT_ID == 2 &&
                  MOUSE_EVENT_ID == 3 && COLLISION_EVENT_ID == 4 && OUT_EVENT_ID == 5 &&
                  VIEW_EVENT_ID == 6 && CLEANED_UP_EVENT_ID == 7,
              "the engine's event types are numbered in the order the table starts with");

// The texts by number. A deque keeps each text where it is as the table grows, so that the
// references handed out stay valid. Types are named a few at a time while the game sets up.
std::deque<std::string>& typeNames() {
  static std::deque<std::string> names = {UNDEFINED_EVENT, STEP_EVENT,      KEYBOARD_EVENT,
                                          MOUSE_EVENT,     COLLISION_EVENT, OUT_EVENT,
                                          VIEW_EVENT,      CLEANED_UP_EVENT};
  return names;
}

}  // namespace

int knownEventTypeId(const std::string& type) {
  const std::deque<std::string>& names = typeNames();
  for (size_t id = 0; id < names.size(); id++) {
    if (names[id] == type) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

int eventTypeId(const std::string& type) {
  const int known = knownEventTypeId(type);
  if (known >= 0) {
    return known;
  }
  std::deque<std::string>& names = typeNames();
  names.push_back(type);
  return static_cast<int>(names.size()) - 1;
}

const std::string& eventTypeName(int id) {
  const std::deque<std::string>& names = typeNames();
  if (id < 0 || static_cast<size_t>(id) >= names.size()) {
    return names[UNDEFINED_EVENT_ID];
  }
  return names[static_cast<size_t>(id)];
}

Event::Event() : eventType(UNDEFINED_EVENT_ID) {}

Event::Event(int typeId) : eventType(typeId) {}

Event::~Event() = default;

void Event::setType(std::string type) {
  eventType = eventTypeId(type);
}

const std::string& Event::getType() const {
  return eventTypeName(eventType);
}
