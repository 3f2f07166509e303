#ifndef GAMEPLAY_EVILCHARACTER_H
#define GAMEPLAY_EVILCHARACTER_H

#include <string>

#include "engine/Object.h"

class Event;
class EventCollision;

// The hostile letter: a red capital that drifts, bounces off the screen edges or vanishes at
// them, and can home in on the hero. Any contact that is not with another letter destroys it.
// It draws its one character itself (no sprite, so its box is the single cell of its position).
class EvilCharacter : public Object {
 public:
  // Letter `index` (0 is A, 25 is Z) at rest, for a creator that sets the velocity; with
  // destroyOnOut it vanishes at the screen edges instead of bouncing. Moves to a free start cell.
  EvilCharacter(int index, bool destroyOnOut);
  // A random letter drifting diagonally at a random speed per axis, bouncing at the edges.
  // Moves to a free start cell.
  EvilCharacter();

  // "__step__", "__out__" and "__collision__" are handled (1); every other type is not (0).
  int eventHandler(Event* event) override;
  // Draws the letter at its position in red.
  void draw() override;

  // When homing, turns towards the hero at 0.85 cells a frame every 49 steps (at 33 ms a
  // frame); with no hero in the world it keeps its velocity and looks again next step.
  void move();
  // Having left the screen: vanishes with destroyOnOut, otherwise comes back one cell inside
  // the edge it crossed with that axis of the velocity reversed.
  void out();
  // Moves to a random cell of rows 4 to V - 1, stepping right while the cell touches a solid
  // object; always finishes.
  void moveToStart();
  // Marks this letter for deletion unless both objects of the contact are letters.
  void hit(EventCollision* collision);

  // The letter shown; '?' should the index lie outside the alphabet.
  char getChar() const;
  void setTracksPlayer(bool tracksPlayer);

 private:
  std::string alphabet;
  int letterIndex;
  bool destroyOnOut;
  bool tracksPlayer;
  int trackCountdown;
};

#endif  // GAMEPLAY_EVILCHARACTER_H
