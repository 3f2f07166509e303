#ifndef ENGINE_INPUTMANAGER_H
#define ENGINE_INPUTMANAGER_H

#include <string>

#include "engine/Manager.h"

// Inputs kept for the frames to come: one is delivered a frame, so the game is never more than
// this many frames behind the keyboard, however fast keys arrive.
const int INPUT_QUEUE_LENGTH = 4;
// Most inputs read from the terminal in one frame; the rest wait for the next frame, so that a
// flood of input cannot hold a frame up for long.
const int MAX_INPUTS_READ = 8192;

// Turns terminal input into events: once per frame it reads everything the terminal holds
// into a short queue and sends the oldest input as an EventKeyboard or EventMouse to the
// objects registered for that type.
class InputManager : public Manager {
 public:
  static InputManager& getInstance();

  // True for "__keyboard__" and "__mouse__" only.
  bool isValid(std::string eventType) const override;
  // Reads keys from the terminal the graphics manager took (the terminal's set-up gives the
  // input modes: keys at once, no echo, cursor keys decoded, non-blocking reads) and empties
  // the queue. Mouse reports stay as reportClicks last set them: off unless a game asked.
  // Returns 0, or -1 (nothing changed) when the terminal has not been taken.
  int startUp() override;
  void shutDown() override;

  // Turns the terminal's mouse reports on or off, now if started and at every start-up. They
  // are off until a game that handles clicks turns them on: while they are on, the terminal's
  // own selection with the mouse does not work. Every way out of the game's screen turns
  // them off again.
  void reportClicks(bool on);

  // Names the key that a full queue never drops for other input, such as the game's way out;
  // -1, the default, names none.
  void keepKey(int key);

  // Reads every pending input into the queue and delivers the oldest one at once: a key as
  // an EventKeyboard, a button-1 click as an EventMouse. A full queue drops its oldest input
  // that is not the kept key; other mouse reports are dropped as read. A terminal that has gone
  // away (end of input, an error, a hang-up) ends the game as a
  // hang-up signal does.
  void getInput();

 private:
  InputManager();

  struct Input {
    bool click;  // a click at x, y; otherwise a key
    int key;
    int x;
    int y;
  };

  // Reads from the terminal until it has nothing more or MAX_INPUTS_READ inputs were read.
  void readAll();
  // Queues one input, making room as the queue's rule says.
  void keep(const Input& input);
  // The terminal is gone: logs it once and raises the hang-up signal.
  void hangUp();

  Input queue[INPUT_QUEUE_LENGTH];
  int queued;
  bool moreWaiting;  // the last read stopped at MAX_INPUTS_READ, or the terminal holds input
  bool hungUp;
  int keptKey;  // never dropped for other input; -1 for none
  bool clicks;  // mouse reports wanted
};

#endif  // ENGINE_INPUTMANAGER_H
