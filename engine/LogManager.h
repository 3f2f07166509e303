#ifndef ENGINE_LOGMANAGER_H
#define ENGINE_LOGMANAGER_H

#include <cstdio>

#include "engine/Manager.h"

// Writes the game's diagnostics to "log.txt" in the working directory. Starting it reopens the
// standard error stream onto that file, so nothing written to standard error reaches the
// terminal while the game owns the screen.
class LogManager : public Manager {
 public:
  static LogManager& getInstance();

  using Manager::startUp;
  // Reopens standard error onto "log.txt", emptied; flush says whether every entry is flushed
  // at once. Returns 0, or -1 when the file cannot be opened (later entries are then dropped).
  int startUp(bool flush);
  // Writes its own closing line, closes the file and clears the started flag.
  void shutDown() override;

  // Writes the time of day, " Message: " and the caller's printf-style text, which supplies
  // its own line end. Returns the characters written for the caller's text (not counting the
  // time prefix), negative on a write error, 0 when the log is not open.
  int writeLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  LogManager();

  FILE* logStream;
  bool flushEachLine;
};

#endif  // ENGINE_LOGMANAGER_H
