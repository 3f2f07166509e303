#ifndef TESTS_SUPPORT_GAMEONAPTY_H
#define TESTS_SUPPORT_GAMEONAPTY_H

#include <sys/types.h>

#include <string>

// The built game on a pseudo-terminal of 80x24 that is not its controlling terminal, in a
// session of its own, so that no signal comes from the terminal.
class GameOnAPty {
 public:
  // Starts the game in `directory`.
  explicit GameOnAPty(const std::string& directory);
  GameOnAPty(const GameOnAPty&) = delete;
  GameOnAPty& operator=(const GameOnAPty&) = delete;
  // Kills the game if it still runs.
  ~GameOnAPty();

  // Reads what the game writes until the text has come, for up to 10 s.
  bool shows(const std::string& wanted);
  // Reads what the game writes for that long, and returns it.
  std::string readFor(int milliseconds);
  // Stops reading and makes the game repaint whole until it is blocked in a write.
  void fillUp();
  // Closes the terminal's other side, as a terminal window that goes away does.
  void closeTerminal();
  // Waits for the game to end; returns whether it did, with its wait status.
  bool endsWithin(int milliseconds, int* status);

  pid_t pid = -1;

 private:
  bool blockedInWrite();

  int master = -1;
  std::string shown;
};

#endif  // TESTS_SUPPORT_GAMEONAPTY_H
