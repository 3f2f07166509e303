#ifndef TESTS_SUPPORT_FORK_H
#define TESTS_SUPPORT_FORK_H

#include <functional>
#include <string>

// How a body run by runInChild ended.
struct ChildEnd {
  bool started = false;  // false when the pipe or the fork could not be made
  bool hung = false;     // it was still running at the deadline and was killed
  int status = 0;        // the child's wait status
  std::string output;    // what the body wrote to its descriptor
};

// Runs the body in a forked process of its own and waits at most `timeout` seconds for it,
// killing it then. The body writes what it has to say to the descriptor it is given; the child
// exits with the body's result, after the body's own objects are gone but without unwinding
// anything of the parent's. Uses no test framework, so that the benchmarks share it.
ChildEnd runInChild(const std::function<int(int)>& body, int timeout);

#endif  // TESTS_SUPPORT_FORK_H
