#ifndef TESTS_SUPPORT_TEMPFOLDER_H
#define TESTS_SUPPORT_TEMPFOLDER_H

#include <string>

// A fresh empty folder in the temporary folder (TMPDIR when it is set), removed with everything
// in it when this goes. Uses no test framework, so that the benchmarks share it.
class TempFolder {
 public:
  // Makes `stem`-XXXXXX; path() is empty when it cannot, and the reason is printed.
  explicit TempFolder(const std::string& stem = "wordcatch");
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder's absolute path, empty when it could not be made.
  const std::string& path() const { return folder; }

 private:
  std::string folder;
};

#endif  // TESTS_SUPPORT_TEMPFOLDER_H
