/*
 * Reports a missing folder or a failed link as a test failure, and tries no link without a folder.
 */
#include "tests/support/PlayFolder.h"

#include <gtest/gtest.h>

#include "tests/support/Files.h"

PlayFolder::PlayFolder(bool withSprites) : TempFolder("wordcatch-play") {
  if (path().empty()) {
    ADD_FAILURE() << "cannot make a folder to play in";
  } else if (withSprites && !linkSprites(path())) {
    ADD_FAILURE() << "cannot link the sprites into " << path();
  }
}
