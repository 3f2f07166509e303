#ifndef TESTS_SUPPORT_SPRITECOPIES_H
#define TESTS_SUPPORT_SPRITECOPIES_H

#include <functional>
#include <string>

// Fills `folder`/sprites with the game's sprite files, each as `convert` makes it from the
// file's name and the game's own bytes; a file `convert` makes empty is left out.
void copySprites(const std::string& folder,
                 const std::function<std::string(const std::string&, const std::string&)>& convert);

#endif  // TESTS_SUPPORT_SPRITECOPIES_H
