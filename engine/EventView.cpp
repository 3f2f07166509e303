/*
 * Carries a tag, a value and a flag; the receiver does the matching and the arithmetic.
 */
#include "engine/EventView.h"

#include <utility>

EventView::EventView() : tag(VIEW_EVENT), value(0), delta(false) {
  setType(VIEW_EVENT);
}

EventView::EventView(std::string initTag, int initValue, bool initDelta)
    : tag(std::move(initTag)), value(initValue), delta(initDelta) {
  setType(VIEW_EVENT);
}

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

// With 10 on show and a value of 5, true gives 15 and false gives 5.
void EventView::setDelta(bool newDelta) {
  delta = newDelta;
}

bool EventView::getDelta() const {
  return delta;
}
