/*
 * Adds only a type string to the base event.
 */
#include "engine/EventOut.h"

EventOut::EventOut() {
  setType(OUT_EVENT);
}
