#ifndef TESTS_SUPPORT_INPROCESSGAME_H
#define TESTS_SUPPORT_INPROCESSGAME_H

// The game started inside the test's own process, as the program starts it.

// Starts every manager with a fixed seed, as the program does, with the log flushed per line.
void startGame(long seed = 1);

// Links the game's sprites/ folder into the working directory and loads the game's sprites, as
// the program does at start.
void loadGameSprites();

// Runs that many frames of the real loop without sleeping.
void runFrames(int frames);

#endif  // TESTS_SUPPORT_INPROCESSGAME_H
