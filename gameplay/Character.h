#ifndef GAMEPLAY_CHARACTER_H
#define GAMEPLAY_CHARACTER_H

#include "engine/Object.h"

class Event;
class EventCollision;

// The friendly letter: a white capital that the hero captures by touching it. It stands still
// unless its creator gives it a velocity, and draws its one character itself (no sprite, so its
// box is the single cell of its position).
class Character : public Object {
 public:
  // Type "Character", altitude 2, non-blocking; moves to a free start cell, then draws a
  // random letter.
  Character();
  // Type "Character", altitude 2, left blocking; moves to a free start cell; shows c.
  explicit Character(char c);
  // As Character(), but scenery that never collides when notSolid is set.
  explicit Character(bool notSolid);

  // "__out__" and "__collision__" are handled (1); every other type is not (0).
  int eventHandler(Event* event) override;
  // Draws the letter at its position in white.
  void draw() override;

  // Leaving the screen to the left marks the letter for deletion; other edges leave it be.
  void out();
  // Moves to a random cell of columns 2 to H - 3 and rows 5 to V - 2 that touches no solid
  // object, redrawing the column while the cell is taken; always finishes.
  void moveToStart();
  // Marks this letter for deletion when the other object of the contact is the hero; contact
  // between two friendly letters or with anything else is ignored.
  void hit(EventCollision* collision);

  char getChar() const;
  void setChar(char c);

 private:
  char letter;
};

#endif  // GAMEPLAY_CHARACTER_H
