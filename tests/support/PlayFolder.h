#ifndef TESTS_SUPPORT_PLAYFOLDER_H
#define TESTS_SUPPORT_PLAYFOLDER_H

#include "tests/support/TempFolder.h"

// A fresh temporary folder for the built game to play in, with the game's sprites linked in
// unless told otherwise; removed with all it holds when this goes.
class PlayFolder : public TempFolder {
 public:
  explicit PlayFolder(bool withSprites = true);
};

#endif  // TESTS_SUPPORT_PLAYFOLDER_H
