/*
 * Runs a program in a forked child with its standard streams redirected, and collects its output
 * and exit status. The child sets up session, streams, environment and folder in that order before
 * it becomes the program. The parent reads both pipes to their end and only then waits for the
 * child.
 */
#include "tests/support/RunWithoutTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads a pipe to its end.
std::string drain(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return text;
}

}  // namespace

RunOutcome runWithoutTerminal(const std::vector<std::string>& argv, const std::string& folder,
                              const std::vector<std::string>& environment, const char* outputFile) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    // Opened before the chdir below, so a relative path is resolved from the caller's folder.
    const int to = outputFile != nullptr ? open(outputFile, O_WRONLY) : out[1];
    dup2(to, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    for (const std::string& change : environment) {
      // Only the first '=' splits: "A=b=c" sets A to "b=c", and "A=" sets A to an empty value.
      const size_t equals = change.find('=');
      if (equals == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
    }
    if (chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp needs a null pointer after the last argument.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The parent's write ends must go, or drain() would never see the end of the pipes.
  close(out[1]);
  close(err[1]);
  RunOutcome run;
  run.out = drain(out[0]);
  run.err = drain(err[0]);
  int result = 0;
  waitpid(pid, &result, 0);
  run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return run;
}
