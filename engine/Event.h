#ifndef ENGINE_EVENT_H
#define ENGINE_EVENT_H

#include <string>

// Type of an event whose class has not set its own.
constexpr const char UNDEFINED_EVENT[] = "__undefined__";
const int UNDEFINED_EVENT_ID = 0;

// Every event type's text has a number of its own for the whole run: equal texts, equal
// numbers. The managers file interest by number, and a handler tells event classes apart by
// comparing numbers instead of texts. The engine's own types have fixed numbers (each beside
// its text, in its event's header); any other type gets the next number the first time it is
// named. Returns the type's number.
int eventTypeId(const std::string& type);
// The number of a type already named, or -1 for a text never named.
int knownEventTypeId(const std::string& type);
// The text of a type's number; the text stays valid for the whole run.
const std::string& eventTypeName(int id);

// Base of every event. An event is a local object of its sender, handed by pointer to each
// receiver's eventHandler and discarded once delivered; a receiver must not keep the pointer.
// The type string, compared exactly, tells a receiver which event class it got; so does its
// number, compared as a number.
class Event {
 public:
  // Type "__undefined__".
  Event();
  virtual ~Event();

  void setType(std::string type);
  // The type string.
  const std::string& getType() const;
  // The type's number (eventTypeId).
  int getTypeId() const { return eventType; }

 protected:
  // An event of a type given by its number (eventTypeId), named already.
  explicit Event(int typeId);

 private:
  int eventType;
};

#endif  // ENGINE_EVENT_H
