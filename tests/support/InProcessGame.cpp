/*
 * Drives the game's real managers from a test; the sprites are linked before loading, and a failed
 * link is reported as a test failure.
 */
#include "tests/support/InProcessGame.h"

#include <gtest/gtest.h>

#include "engine/GameManager.h"
#include "game.h"
#include "tests/support/Files.h"

void startGame(long seed) {
  GameManager::getInstance().startUp(true, seed);
}

void loadGameSprites() {
  if (!linkSprites(".")) {
    ADD_FAILURE() << "cannot link the sprites folder";
  }
  loadResources();
}

void runFrames(int frames) {
  for (int i = 0; i < frames; i++) {
    GameManager::getInstance().runFrame();
  }
}
