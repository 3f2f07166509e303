#ifndef TESTS_SUPPORT_WORLDQUERIES_H
#define TESTS_SUPPORT_WORLDQUERIES_H

#include <string>
#include <vector>

class Object;
class ObjectList;

// What tests ask of the world and the log, as a player's eyes would: only the persistent and the
// current level's objects are seen.

// The objects of the given type, in the world's order.
std::vector<Object*> objectsOf(const std::string& type);
int countOf(const std::string& type);
// Whether the object is still in the persistent or the current level.
bool inWorld(const Object* object);
// Whether the list holds the pointer.
bool listed(const ObjectList& list, const Object* object);

// How often the text stands in "log.txt".
int logCount(const std::string& text);

// The next `count` numbers random() gives after srandom(seed); the generator is seeded afresh
// afterwards, so that the game draws the very same numbers.
std::vector<long> drawsFor(unsigned seed, int count);

// Announces a captured letter through the world, as the hero does when it catches one.
void announceLetter(char letter);

#endif  // TESTS_SUPPORT_WORLDQUERIES_H
