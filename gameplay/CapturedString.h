#ifndef GAMEPLAY_CAPTUREDSTRING_H
#define GAMEPLAY_CAPTUREDSTRING_H

#include <string>

#include "engine/ViewObject.h"

// The word as far as the player has spelled it, framed at the top centre: blanks that fill in
// with each captured letter. Completing it wins the level.
class CapturedString : public ViewObject {
 public:
  // Spells `word` in capitals, starting from all blanks.
  explicit CapturedString(std::string word);

  // Takes captured letters; returns 1 for a "_capturedletter_" event, 0 for anything else.
  int eventHandler(Event* event) override;
  // Fills the leftmost open place of the letter in the word, or for '*' the leftmost open
  // place; on completion makes the hero untouchable and starts the next level's screen. Once
  // the word is complete further letters change nothing.
  void addLetter(char letter);
  // The word in capitals; the spelled state is left alone.
  void setCompleteString(std::string word);
  std::string getCompleteString() const;

  // The framed spelled state, without a number.
  void draw() override;

 private:
  std::string completeString;
};

#endif  // GAMEPLAY_CAPTUREDSTRING_H
