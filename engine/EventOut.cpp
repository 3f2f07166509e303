/*
 * An event that carries nothing but the id it hands to Event.
 */
#include "engine/EventOut.h"

EventOut::EventOut() : Event(OUT_EVENT_ID) {}
