/*
 * Reads the log in the working folder afresh on each call, and checks how a given log text ends.
 */
#include "tests/support/LogLines.h"

#include <cstdio>
#include <sstream>

#include "tests/support/Files.h"

std::vector<std::string> logMessages() {
  std::fflush(nullptr);
  std::istringstream text(readFile("log.txt"));
  std::vector<std::string> messages;
  std::string line;
  while (std::getline(text, line)) {
    const size_t at = line.find(" Message: ");
    // The 10 is the length of " Message: ", both blanks included.
    messages.push_back(at == std::string::npos ? "(no prefix) " + line : line.substr(at + 10));
  }
  return messages;
}

int logCount(const std::string& text) {
  const std::string log = readFile("log.txt");
  int count = 0;
  // Stepping by one counts overlapping finds too: "aa" stands twice in "aaa".
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    count++;
  }
  return count;
}

bool logClosed(const std::string& log) {
  const std::string last = "LogManager::shutDown: Log Manager shutting down\n";
  // The size is compared first, as the subtraction would wrap round on a shorter log.
  return log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0;
}
