/*
 * An event with no data beyond the id passed to Event.
 */
#include "engine/EventStep.h"

EventStep::EventStep() : Event(STEP_EVENT_ID) {}
