#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

TempFolder::TempFolder(const std::string& stem) {
  std::error_code error;
  // Reads TMPDIR, as mktemp does, and falls back on /tmp.
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    std::fprintf(stderr, "TempFolder: no temporary folder: %s\n", error.message().c_str());
    return;
  }
  std::string pattern = (base / (stem + "-XXXXXX")).string();
  if (mkdtemp(&pattern[0]) == nullptr) {
    std::perror(("TempFolder: mkdtemp " + pattern).c_str());
    return;
  }
  folder = pattern;
}

TempFolder::~TempFolder() {
  if (!folder.empty()) {
    std::error_code error;  // a folder left behind in the temporary folder is harmless
    std::filesystem::remove_all(folder, error);
  }
}
