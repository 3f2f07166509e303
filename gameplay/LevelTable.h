#ifndef GAMEPLAY_LEVELTABLE_H
#define GAMEPLAY_LEVELTABLE_H

#include "gameplay/Level.h"

// The levels of the game, in one table: every level number the game uses comes from here.

// The start screen's level, where a game over and a won game lead back to.
const int START_LEVEL = 1;
// What a level change screen is made with when the game is lost: the start screen.
const int GAME_OVER_LEVEL = START_LEVEL;
// What a level change screen is made with when the last level is won. It is no level of its
// own: the level handler turns it into the start screen.
const int GAME_WON_LEVEL = 12;

// The level the handler numbers so, or null for a number that is no level.
const Level* findLevel(int number);
// The level in which the boss of that type fights, or null.
const Level* levelWithBoss(const char* bossType);
// The level that checkpoint (1 up to checkpointCount()) stands for, or null.
const Level* levelAtCheckpoint(int checkpoint);
// How many checkpoints there are: the start screen's keys 1 to that many resume at them.
int checkpointCount();
// The number the player sees for level `number`; for a number that is no level, one less.
int levelShown(int number);
// Where winning level `number` leads; for a number that is no level, the number after it.
int levelAfterWin(int number);
// Where losing level `number` leads; the start screen for a number that is no level.
int levelAfterLoss(int number);

#endif  // GAMEPLAY_LEVELTABLE_H
