#ifndef TESTS_SUPPORT_FILES_H
#define TESTS_SUPPORT_FILES_H

#include <string>
#include <vector>

// The repository's top folder, for the sprites and test fixtures.
std::string sourceDir();

// The whole text of a file, empty when it cannot be read.
std::string readFile(const std::string& path);

// Writes the bytes to the file, replacing whatever it held.
void writeFile(const std::string& path, const std::string& bytes);

// The bytes with a line feed alone wherever they hold CR LF.
std::string lfOnly(const std::string& bytes);

// The names in a folder, sorted; "." and ".." left out.
std::vector<std::string> entries(const std::string& folder);

// Links the game's sprites/ folder into the folder, as the game needs to start there; returns
// whether it could.
bool linkSprites(const std::string& folder);

#endif  // TESTS_SUPPORT_FILES_H
