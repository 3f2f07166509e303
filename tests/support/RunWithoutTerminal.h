#ifndef TESTS_SUPPORT_RUNWITHOUTTERMINAL_H
#define TESTS_SUPPORT_RUNWITHOUTTERMINAL_H

#include <string>
#include <vector>

struct RunOutcome {
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Runs a program without a terminal: in a session of its own (no controlling terminal), with
// standard input from /dev/null, standard output and error read back (or standard output
// into `outputFile`), in `folder`, with the environment changes ("NAME=value" sets, "NAME"
// unsets).
RunOutcome runWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder,
                              const std::vector<std::string>& environment = {},
                              const char* outputFile = nullptr);

#endif  // TESTS_SUPPORT_RUNWITHOUTTERMINAL_H
