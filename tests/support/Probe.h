#ifndef TESTS_SUPPORT_PROBE_H
#define TESTS_SUPPORT_PROBE_H

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

class Event;

// A game object for tests: it records the type of every event it receives and can run a
// reaction for each. It returns 1 from every handler, as game objects do for what they handle.
class Probe : public Object {
 public:
  explicit Probe(std::string name = "Probe");

  int eventHandler(Event* event) override;

  // The types received so far, in order.
  std::vector<std::string> seen;
  // Runs inside eventHandler, after the type is recorded.
  std::function<void(Event*)> react;
  // How many times each kind arrived.
  int count(const std::string& type) const;
};

#endif  // TESTS_SUPPORT_PROBE_H
