/*
 * Stores the type string, which a derived constructor overwrites after the base one has run.
 */
#include "engine/Event.h"

#include <utility>

Event::Event() : eventType(UNDEFINED_EVENT) {}

Event::~Event() = default;

void Event::setType(std::string type) {
  eventType = std::move(type);
}

std::string Event::getType() const {
  return eventType;
}
