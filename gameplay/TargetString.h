#ifndef GAMEPLAY_TARGETSTRING_H
#define GAMEPLAY_TARGETSTRING_H

#include <string>

#include "engine/ViewObject.h"

// The word to spell, framed at the top right.
class TargetString : public ViewObject {
 public:
  // Shows `word` as it is given.
  explicit TargetString(std::string word);

  // The framed word, without a number.
  void draw() override;
};

#endif  // GAMEPLAY_TARGETSTRING_H
