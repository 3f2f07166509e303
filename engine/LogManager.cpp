#include "engine/LogManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <ctime>

namespace {

// The log file, emptied, or -1. Anyone who can write the game's folder can put something else
// under the name: a link would make the game empty or create whatever file it points to, a
// second name would empty that file, and a pipe would stop the game before it starts.
int openLogFile() {
  const int fd =
      open("log.txt", O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    return -1;
  }
  struct stat file {};
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink != 1 ||
      flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LogManager::LogManager()
    : logStream(nullptr), flushEachLine(true), savedStandardError(-1), standardErrorMoved(false) {}

LogManager& LogManager::getInstance() {
  static LogManager logManager;
  return logManager;
}

void LogManager::redirectStandardError(int fd) {
  std::fflush(stderr);
  if (fd != STDERR_FILENO) {
    dup2(fd, STDERR_FILENO);
  }
}

int LogManager::startUp(bool flush) {
  flushEachLine = flush;
  if (logStream != nullptr) {
    std::fclose(logStream);
    logStream = nullptr;
  }
  const bool copiedNow = !standardErrorMoved;
  if (copiedNow) {
    // Taken before anything is opened, which could otherwise take the number of a closed one.
    savedStandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    standardErrorMoved = true;
  }
  const int fd = openLogFile();
  if (fd < 0) {
    // Whatever else writes to standard error must still stay off the game's screen.
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      redirectStandardError(nowhere);
      if (nowhere != STDERR_FILENO) {
        close(nowhere);
      }
    } else if (copiedNow) {
      // Not even /dev/null can be opened: the copy may hold the last descriptor the process
      // may have, which the terminal needs to start and each sprite file to load. Standard
      // error stays where it is, so the copy is not needed to bring it back.
      if (savedStandardError >= 0) {
        close(savedStandardError);
      }
      savedStandardError = -1;
      standardErrorMoved = false;
    }
    return -1;
  }
  // The log's stream writes to the standard error descriptor itself, buffered as it asks,
  // beside the stream of standard error: stray lines fall in between the entries, and the log
  // holds no descriptor of its own, so that the one it opened is free again for the terminal
  // and the sprite files.
  redirectStandardError(fd);
  if (fd != STDERR_FILENO) {
    close(fd);
  }
  logStream = fdopen(STDERR_FILENO, "w");
  if (logStream == nullptr) {
    return -1;
  }
  return Manager::startUp();
}

void LogManager::shutDown() {
  writeLog("LogManager::shutDown: Log Manager shutting down\n");
  if (logStream != nullptr) {
    std::fclose(logStream);
    logStream = nullptr;
  }
  // Standard error goes back to where it was, so that whatever is reported once the game has
  // left the screen (such as the sanitizers' reports at exit) is seen.
  if (standardErrorMoved) {
    std::fflush(stderr);
    if (savedStandardError >= 0) {
      dup2(savedStandardError, STDERR_FILENO);
      close(savedStandardError);
    } else {
      close(STDERR_FILENO);
    }
    savedStandardError = -1;
    standardErrorMoved = false;
  }
  Manager::shutDown();
}

int LogManager::writeLog(const char* format, ...) {
  if (logStream == nullptr) {
    return 0;
  }
  std::fprintf(logStream, "%s Message: ", getTimeString());
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(logStream, format, args);
  va_end(args);
  if (flushEachLine) {
    std::fflush(logStream);
  }
  return written;
}

char* getTimeString() {
  static char time_str[32];
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  std::snprintf(time_str, sizeof time_str, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                local.tm_sec);
  return time_str;
}
