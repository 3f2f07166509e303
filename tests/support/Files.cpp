/*
 * File helpers for the tests: whole-file reading and writing, line ending clean-up, folder listing
 * and the link to the sprites.
 */
#include "tests/support/Files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

std::string sourceDir() {
  return WORDCATCH_SOURCE_DIR;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps CR LF pairs and other bytes as they are on disk.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

std::string lfOnly(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); i++) {
    // Only a CR directly before an LF is dropped: "a\r\r\nb" becomes "a\r\nb", and a CR at the
    // very end stays.
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      text += bytes[i];
    }
  }
  return text;
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// symlink fails when the name already exists, so a second call for the same folder returns false.
bool linkSprites(const std::string& folder) {
  return symlink((sourceDir() + "/sprites").c_str(), (folder + "/sprites").c_str()) == 0;
}
