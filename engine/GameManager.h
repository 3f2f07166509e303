#ifndef ENGINE_GAMEMANAGER_H
#define ENGINE_GAMEMANAGER_H

#include <string>

#include "engine/Manager.h"

// Starts and stops every manager in a fixed order and runs the fixed-rate game loop. Its
// interest table holds the objects registered for the step event, which it sends once a frame.
class GameManager : public Manager {
 public:
  static GameManager& getInstance();

  // Answers false for every type.
  bool isValid(std::string eventType) const override;
  // The same as startUp(false, time(NULL)).
  int startUp() override;
  // Seeds random() and starts the log (flushing every line when `flush` is set), graphics,
  // input, world and resource managers, in that order, and sets the world's boundary and view
  // to the screen. Returns 0 when all started, otherwise minus the number that failed. From
  // the start any signal that would end the process, crashes aside, ends the loop instead (run
  // then ends the process by it), and a failed write reports an error instead of a signal.
  int startUp(bool flush, long seed);
  // What kept the last startUp from starting the game, for the player: the first manager the
  // game cannot do without that failed (every one but the log, without which the game plays
  // on), and why when the system said, such as "the graphics manager could not start curses
  // on this terminal: Too many open files". Empty when all of them started.
  std::string getStartUpFailure() const;
  // Shuts the resource, world, input, graphics and log managers down, in that order.
  void shutDown() override;

  // Runs frames of `frameTime` milliseconds until game over, then shuts everything down.
  // Each frame waits out what is left of its time, and never more than one whole frame,
  // whatever the wall clock says (it may be set back or forward while the game runs).
  void run(int frameTime);
  // One frame without pacing: a change of the terminal acted on (a resize, or a continue after
  // a stop, repaints at the terminal's size), input, the step event, the world's update,
  // drawing, the swap.
  void runFrame();

  // Logs and ends the loop at the top of the next frame.
  void setGameOver();
  // Sets the flag without a log line; false keeps the loop running.
  void setGameOver(bool gameOver);
  bool getGameOver() const;
  // The target length of one frame in milliseconds (0 before run or setFrameTime).
  int getFrameTime() const;
  // Sets the frame length that getFrameTime reports, for frames run without run().
  void setFrameTime(int frameTime);
  // How run() sleeps out the rest of a frame, in milliseconds; usleep unless a test that
  // watches the pacing puts its own in.
  void setPause(void (*pause)(long milliseconds));

 private:
  GameManager();

  bool gameOver;
  int frameTime;
  std::string startUpFailure;
  void (*pause)(long milliseconds);
  unsigned long changesSeen;  // the terminal's count of changes last acted on
};

#endif  // ENGINE_GAMEMANAGER_H
