#ifndef ENGINE_LOGMANAGER_H
#define ENGINE_LOGMANAGER_H

#include <cstdio>

#include "engine/Manager.h"

// Writes the game's diagnostics to "log.txt" in the working directory. While it runs, the
// process's standard error goes to that file too (or nowhere, when there is no log), so that
// nothing written there reaches the terminal while the game owns the screen; shutting it down
// gives standard error back as it was. It holds one descriptor while it runs, the copy of
// standard error, and never the last one the process may open: the terminal and the sprite
// files need one after it.
class LogManager : public Manager {
 public:
  static LogManager& getInstance();

  using Manager::startUp;
  // Opens "log.txt" and empties it, never following a symbolic link and never waiting: only a
  // regular file with no other name is taken, and only while no other game keeps it (it stays
  // locked until shutDown). flush says whether every entry is flushed at once. Returns 0, or
  // -1 when there is no such file to write, another game has it, or there is no descriptor to
  // write it with (later entries are then dropped).
  int startUp(bool flush);
  // Writes its own closing line, closes the file, gives standard error back and clears the
  // started flag.
  void shutDown() override;

  // Writes the time of day, " Message: " and the caller's printf-style text, which supplies
  // its own line end. Returns the characters written for the caller's text (not counting the
  // time prefix), negative on a write error, 0 when the log is not open.
  int writeLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  LogManager();

  // Points the standard error descriptor at fd.
  void redirectStandardError(int fd);

  FILE* logStream;
  bool flushEachLine;
  // A copy of the standard error descriptor from before the start, -1 when there is none.
  int savedStandardError;
  bool standardErrorMoved;
};

// The current local time of day as "hh:mm:ss", in a static buffer that every call overwrites.
char* getTimeString();

#endif  // ENGINE_LOGMANAGER_H
