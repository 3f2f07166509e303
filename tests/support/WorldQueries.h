#ifndef TESTS_SUPPORT_WORLDQUERIES_H
#define TESTS_SUPPORT_WORLDQUERIES_H

#include <string>
#include <vector>

class Object;

// What tests ask of the world, as a player's eyes would: only the persistent and the current
// level's objects are seen.

// The objects of the given type, in the world's order.
std::vector<Object*> objectsOf(const std::string& type);
int countOf(const std::string& type);
// Whether the object is still in the persistent or the current level.
bool inWorld(const Object* object);
// Announces a captured letter through the world, as the hero does when it catches one.
void announceLetter(char letter);

#endif  // TESTS_SUPPORT_WORLDQUERIES_H
