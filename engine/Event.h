#ifndef ENGINE_EVENT_H
#define ENGINE_EVENT_H

#include <string>

// Type of an event whose class has not set its own.
constexpr const char UNDEFINED_EVENT[] = "__undefined__";

// Base of every event. An event is a local object of its sender, handed by pointer to each
// receiver's eventHandler and discarded once delivered; a receiver must not keep the pointer.
// The type string, compared exactly, tells a receiver which event class it got.
class Event {
 public:
  // Type "__undefined__".
  Event();
  virtual ~Event();

  void setType(std::string type);
  // A copy of the type string.
  std::string getType() const;

 private:
  std::string eventType;
};

#endif  // ENGINE_EVENT_H
