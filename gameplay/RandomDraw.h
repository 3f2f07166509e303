#ifndef GAMEPLAY_RANDOMDRAW_H
#define GAMEPLAY_RANDOMDRAW_H

// Every random number of the game comes from here, one random() each, so that a seeded game
// plays the same again.

// random() % limit: a number from 0 to limit - 1. A limit of 0 or less (a world too small for
// the range asked of it) gives 0, and still takes its draw, so the rest of a seeded game keeps
// its numbers.
int drawBelow(int limit);

// The letters the game's letters are drawn from, A to Z.
const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const int LETTER_COUNT = 26;

#endif  // GAMEPLAY_RANDOMDRAW_H
