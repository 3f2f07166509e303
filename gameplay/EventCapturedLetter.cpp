/*
 * Carries one captured letter to handlers, which check the type string before casting the event.
 */
#include "gameplay/EventCapturedLetter.h"

EventCapturedLetter::EventCapturedLetter() : capturedLetter(' ') {
  setType(CAPTURED_LETTER_EVENT);
}

void EventCapturedLetter::setCapturedLetter(char letter) {
  capturedLetter = letter;
}

char EventCapturedLetter::getCapturedLetter() const {
  return capturedLetter;
}
