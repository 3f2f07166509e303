/*
 * Tags the event with its fixed type number, so construction searches no type names.
 */
#include "engine/EventCleanedUp.h"

EventCleanedUp::EventCleanedUp() : Event(CLEANED_UP_EVENT_ID) {}
