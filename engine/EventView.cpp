/*
 * Holds the tag, number and flag of a display update; strings come in by value and are moved into
 * place.
 */
#include "engine/EventView.h"

#include <utility>

// Until setTag is called, the tag equals the event's own type name.
EventView::EventView() : Event(VIEW_EVENT_ID), tag(VIEW_EVENT), value(0), delta(false) {}

EventView::EventView(std::string initTag, int initValue, bool initDelta)
    : Event(VIEW_EVENT_ID), tag(std::move(initTag)), value(initValue), delta(initDelta) {}

void EventView::setTag(std::string newTag) {
  tag = std::move(newTag);
}

std::string EventView::getTag() const {
  return tag;
}

void EventView::setValue(int newValue) {
  value = newValue;
}

int EventView::getValue() const {
  return value;
}

void EventView::setDelta(bool newDelta) {
  delta = newDelta;
}

bool EventView::getDelta() const {
  return delta;
}
