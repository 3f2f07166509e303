/*
 * Runs each listed sprite file through the caller's conversion and writes what comes back into a
 * new sprites folder.
 */
#include "tests/support/SpriteCopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/Files.h"
#include "tests/support/SpriteFiles.h"

void copySprites(
    const std::string& folder,
    const std::function<std::string(const std::string&, const std::string&)>& convert) {
  // An existing folder fails here too, and the assertion leaves only this function.
  ASSERT_EQ(mkdir((folder + "/sprites").c_str(), 0755), 0);
  for (const SpriteFile& file : SPRITE_FILES) {
    const std::string bytes = convert(file.file, readFile(sourceDir() + "/sprites/" + file.file));
    if (!bytes.empty()) {
      writeFile(folder + "/sprites/" + file.file, bytes);
    }
  }
}
