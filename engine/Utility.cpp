#include "engine/Utility.h"

bool isCapability(const char* answer) {
  // tigetstr's (char*)-1: not the name of a string capability.
  return answer != nullptr && answer != reinterpret_cast<const char*>(-1);
}
