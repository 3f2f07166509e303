#ifndef TESTS_SUPPORT_TMUX_H
#define TESTS_SUPPORT_TMUX_H

#include <functional>
#include <string>
#include <vector>

// Runs a program in a detached tmux session of a fixed size on a private server, as a player
// would run it in a terminal, and reads the pane back. The pane stays after the program exits,
// so the state it left the terminal in can be read.
class Tmux {
 public:
  // Starts `program` (an absolute path, or a shell command line) with `directory` as its
  // working directory.
  Tmux(const std::string& program, const std::string& directory, int columns = 80, int rows = 24);
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;
  // Stops the server and everything in it.
  ~Tmux();

  // Changes the size of the terminal the program runs in.
  void resize(int columns, int rows);
  // Sends keys by tmux key names ("Up", "q", "C-c").
  void sendKeys(const std::vector<std::string>& keys);
  // Pastes the text into the pane at once, as a terminal pastes a selection (without the
  // bracketing escapes that a program can ask for).
  void paste(const std::string& text);
  // The pane's rows; with escapes, colours and attributes are included as escape sequences.
  // With history, the rows that scrolled off the top come first and wrapped lines are joined.
  std::vector<std::string> capture(bool escapes = false, bool history = false);
  // Polls the pane until the test holds or the deadline passes; returns whether it held.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& test,
               int timeoutMs = 5000);
  // A tmux format about the pane, such as "#{alternate_on}" or "#{cursor_flag}".
  std::string query(const std::string& format);
  // Whether the program has exited.
  bool exited();
  // The process id of the program while it runs.
  int pid();

 private:
  // Runs tmux on the private server with the arguments; returns its standard output.
  std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr);

  std::string socket;
};

// Joins a captured pane into one text for failure messages.
std::string joinRows(const std::vector<std::string>& rows);

#endif  // TESTS_SUPPORT_TMUX_H
