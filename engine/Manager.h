#ifndef ENGINE_MANAGER_H
#define ENGINE_MANAGER_H

#include <string>

#include "engine/ObjectList.h"

class Event;
class Object;

// Most distinct event types one manager keeps interest lists for.
const int MAX_EVENT_TYPES = 100;

// Base of the engine's managers: a started flag and an interest table that maps each event
// type to the objects that asked for it, in the order they asked. The table files each type by
// its number (eventTypeId), so that delivering an event compares numbers, never texts. The
// table does not own the objects it lists.
class Manager {
 public:
  Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Whether this manager deals with events of that type; the base answers false.
  virtual bool isValid(std::string eventType) const;
  virtual ~Manager();
  // Sets the started flag; returns 0.
  virtual int startUp();
  // Clears the started flag.
  virtual void shutDown();

  bool isStarted() const;
  // Appends the object to the list of that type (duplicates allowed); returns 0, or -1 when the
  // type is new and the table already holds MAX_EVENT_TYPES types.
  int registerInterest(Object* object, std::string eventType);
  // The same, for a type by its number.
  int registerInterest(Object* object, int eventTypeId);
  // Removes the first occurrence of the object from the list of that type, and the type itself
  // once its list is empty; returns 0, whether or not anything was registered.
  int unregisterInterest(Object* object, std::string eventType);
  // The same, for a type by its number.
  int unregisterInterest(Object* object, int eventTypeId);
  // Hands the event to every object interested in its type, in registration order. Objects
  // that register for the type during the delivery receive it too.
  void onEvent(Event* event);

 protected:
  void setStarted(bool started);

 private:
  // The entry holding that type, or -1 when no entry does.
  int entryOf(int eventType) const;

  int eventTypeCount;
  int eventTypes[MAX_EVENT_TYPES];  // the types' numbers
  ObjectList interestLists[MAX_EVENT_TYPES];
  bool started;
};

#endif  // ENGINE_MANAGER_H
