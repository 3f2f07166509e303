#include "engine/LogManager.h"

#include <cstdarg>

#include "engine/Utility.h"

LogManager::LogManager() : logStream(nullptr), flushEachLine(true) {}

LogManager& LogManager::getInstance() {
  static LogManager logManager;
  return logManager;
}

int LogManager::startUp(bool flush) {
  flushEachLine = flush;
  logStream = std::freopen("log.txt", "w", stderr);
  if (logStream == nullptr) {
    // The failed reopening closed standard error; pointing it at nothing keeps whatever else
    // writes there off the game's screen.
    FILE* nowhere = std::freopen("/dev/null", "w", stderr);
    static_cast<void>(nowhere);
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
