#include "engine/EventCleanedUp.h"

EventCleanedUp::EventCleanedUp() {
  setType(CLEANED_UP_EVENT);
}
