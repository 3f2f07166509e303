#ifndef TESTS_SUPPORT_BOSSFIGHTS_H
#define TESTS_SUPPORT_BOSSFIGHTS_H

#include <string>

class Object;

// What touches a boss in the tests of its contacts, at (0, 0): a real friendly or hostile letter
// for "Character" and "EvilCharacter", a one-cell stand-in of the type (thingAt) for the hero
// and the powerups.
Object* toucherOf(const std::string& type);

// Checks that exactly one level change screen is in the world and that it shows the picture.
void expectOneScreen(const std::string& label);

#endif  // TESTS_SUPPORT_BOSSFIGHTS_H
