#ifndef TESTS_SUPPORT_LOGLINES_H
#define TESTS_SUPPORT_LOGLINES_H

#include <string>
#include <vector>

// The caller's text of every line of ./log.txt, without the time prefix; a line without one is
// given as "(no prefix) " and the line. Output still buffered is flushed first.
std::vector<std::string> logMessages();

// How often the text stands in "log.txt".
int logCount(const std::string& text);

// Whether the log's text ends with the log manager's shut-down line.
bool logClosed(const std::string& log);

#endif  // TESTS_SUPPORT_LOGLINES_H
