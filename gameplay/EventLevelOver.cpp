/*
 * Carries the level to go on to, 0 until setDestination is called.
 */
#include "gameplay/EventLevelOver.h"

EventLevelOver::EventLevelOver() : Event(LEVEL_OVER_EVENT_ID), destination(0) {}

void EventLevelOver::setDestination(int level) {
  destination = level;
}

int EventLevelOver::getDestination() const {
  return destination;
}
