#include "gameplay/EventLevelOver.h"

EventLevelOver::EventLevelOver() : destination(0) {
  setType(LEVEL_OVER_EVENT);
}

void EventLevelOver::setDestination(int level) {
  destination = level;
}

int EventLevelOver::getDestination() const {
  return destination;
}
