#ifndef TESTS_SUPPORT_SPRITEPICTURE_H
#define TESTS_SUPPORT_SPRITEPICTURE_H

#include "tests/support/Terminal.h"

class Object;

// Checks that the frame of its picture the object showed in the last frame drawn stands
// centred on its position, cell by cell as the player sees it.
void expectPicture(Terminal& terminal, const Object* object, const char* label);

#endif  // TESTS_SUPPORT_SPRITEPICTURE_H
