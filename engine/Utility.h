#ifndef ENGINE_UTILITY_H
#define ENGINE_UTILITY_H

// Whether curses' answer for a string capability (tigetstr) is one the terminal has: false for
// null (the description lacks it or cancels it) and for the answer to a name that is not one
// of a string capability.
bool isCapability(const char* answer);

#endif  // ENGINE_UTILITY_H
