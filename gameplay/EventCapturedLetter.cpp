/*
 * Carries one captured letter to the event's handlers, a blank until setCapturedLetter is called.
 */
#include "gameplay/EventCapturedLetter.h"

EventCapturedLetter::EventCapturedLetter() : Event(CAPTURED_LETTER_EVENT_ID), capturedLetter(' ') {}

void EventCapturedLetter::setCapturedLetter(char letter) {
  capturedLetter = letter;
}

char EventCapturedLetter::getCapturedLetter() const {
  return capturedLetter;
}
