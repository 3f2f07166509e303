/*
 * Drives a program inside a tmux server of its own by running the tmux command once for each
 * operation. tmux() forks the client, collects its output and waits for it to end, and the other
 * methods build argument lists for it. Nothing of the screen is kept here: each capture or query
 * asks the server anew, and waitFor() polls by repeating captures.
 */
#include "tests/support/Tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/TempFolder.h"

namespace {

int sessionCount = 0;

}  // namespace

Tmux::Tmux(const std::string& program, const std::string& directory, int columns, int rows) {
  // The process id and the counter give each session its own socket, so parallel test processes
  // stay apart and kill-server ends this server alone.
  socket = "wordcatch-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessionCount);
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  // The pane first holds a placeholder so that the options are in force before the program
  // runs; respawning replaces it with the program.
  const std::vector<std::vector<std::string>> commands = {
      {"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y", std::to_string(rows),
       "sleep 100000"},
      {"set-option", "-g", "default-size", size},
      {"set-option", "-g", "remain-on-exit", "on"},
      {"set-option", "-g", "default-terminal", "tmux-256color"},
      {"respawn-pane", "-k", "-t", "main", "-c", directory, program},
  };
  // An empty configuration keeps the user's own tmux settings out of the tests.
  std::vector<std::string> arguments = {"-f", "/dev/null"};
  for (const std::vector<std::string>& command : commands) {
    // The two -f arguments are already in the list, so the first command gets no separator; each
    // later one is set off by a lone ";".
    if (arguments.size() > 2) {
      arguments.push_back(";");
    }
    arguments.insert(arguments.end(), command.begin(), command.end());
  }
  tmux(arguments);
}

Tmux::~Tmux() {
  tmux({"kill-server"});
}

std::string Tmux::tmux(const std::vector<std::string>& arguments, int* status) {
  int out[2];
  if (pipe(out) != 0) {
    std::perror("pipe");
    std::abort();
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tmux"));
    argv.push_back(const_cast<char*>("-L"));
    argv.push_back(const_cast<char*>(socket.c_str()));
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp("tmux", argv.data());
    _exit(127);
  }
  // While this process held the write end open, the read loop would never see the end of the
  // output.
  close(out[1]);
  std::string text;
  char chunk[4096];
  ssize_t got;
  // Read to the end before waiting: a client blocked on a full pipe would never exit.
  while ((got = read(out[0], chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<size_t>(got));
  }
  close(out[0]);
  int result = 0;
  waitpid(pid, &result, 0);
  // This is the raw waitpid status, to be taken apart with WIFEXITED and WEXITSTATUS.
  if (status != nullptr) {
    *status = result;
  }
  return text;
}

void Tmux::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void Tmux::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "main"};
  // tmux reads key names such as Enter as keys and types other words as text.
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void Tmux::paste(const std::string& text) {
  const TempFolder folder("wordcatch-paste");
  const std::string name = folder.path() + "/paste";
  const int fd = folder.path().empty() ? -1 : open(name.c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) {
    std::perror("Tmux::paste: open");
    std::abort();
  }
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t done = write(fd, bytes, left);
    if (done <= 0) {
      std::perror("write");
      std::abort();
    }
    bytes += done;
    left -= static_cast<size_t>(done);
  }
  close(fd);
  // tmux() returns after the client has ended, so the file is still there when it is loaded; the
  // folder goes when this function returns. With -d the buffer is deleted once pasted.
  tmux(
      {"load-buffer", "-b", "paste", name, ";", "paste-buffer", "-d", "-b", "paste", "-t", "main"});
}

std::vector<std::string> Tmux::capture(bool escapes, bool history) {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "main"};
  if (escapes) {
    arguments.push_back("-e");
  }
  if (history) {
    // Plain text that scrolled away, with long lines joined again.
    arguments.insert(arguments.end(), {"-J", "-S", "-"});
  }
  std::istringstream text(tmux(arguments));
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(text, line)) {
    rows.push_back(line);
  }
  return rows;
}

bool Tmux::waitFor(const std::function<bool(const std::vector<std::string>&)>& test,
                   int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The test sees plain rows without history, and runs at least once whatever the timeout.
    if (test(capture())) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string Tmux::query(const std::string& format) {
  std::string text = tmux({"display-message", "-p", "-t", "main", format});
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

bool Tmux::exited() {
  // remain-on-exit keeps the pane after its program ends, so there is still a pane to ask.
  return query("#{pane_dead}") == "1";
}

int Tmux::pid() {
  // An answer that is not a number gives 0.
  return std::atoi(query("#{pane_pid}").c_str());
}

std::string joinRows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    // Every row gets a line end, the last included, so a search for text plus "\n" also matches
    // there.
    text += row + "\n";
  }
  return text;
}
