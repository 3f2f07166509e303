#ifndef GAMEPLAY_EVENTCAPTUREDLETTER_H
#define GAMEPLAY_EVENTCAPTUREDLETTER_H

#include "engine/Event.h"

constexpr const char CAPTURED_LETTER_EVENT[] = "_capturedletter_";
// Its number (eventTypeId), for comparing types without their texts.
inline const int CAPTURED_LETTER_EVENT_ID = eventTypeId(CAPTURED_LETTER_EVENT);

// The hero caught a letter (a capital A to Z), or a wildcard ('*'). Sent through the world
// manager to the word display and the bosses.
class EventCapturedLetter : public Event {
 public:
  // Type "_capturedletter_", letter a blank.
  EventCapturedLetter();

  void setCapturedLetter(char letter);
  char getCapturedLetter() const;

 private:
  char capturedLetter;
};

#endif  // GAMEPLAY_EVENTCAPTUREDLETTER_H
