/*
 * Records each event before reacting, so a reaction already finds its own event counted.
 */
#include "tests/support/Probe.h"

#include <algorithm>
#include <utility>

#include "engine/Event.h"

Probe::Probe(std::string name) {
  setType(std::move(name));
}

int Probe::eventHandler(Event* event) {
  seen.push_back(event->getType());
  // Calling an empty std::function would throw.
  if (react) {
    react(event);
  }
  return 1;
}

int Probe::count(const std::string& kind) const {
  return static_cast<int>(std::count(seen.begin(), seen.end(), kind));
}
