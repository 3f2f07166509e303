/*
 * Adds only a type string; it carries no frame count or time.
 */
#include "engine/EventStep.h"

EventStep::EventStep() {
  setType(STEP_EVENT);
}
