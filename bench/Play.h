#ifndef BENCH_PLAY_H
#define BENCH_PLAY_H

#include <string>

class Object;

// The seed every measured run starts from, so that a level plays the same way each time.
const long BENCH_SEED = 1;

// Starts the managers as the program does (with the fixed seed), loads the sprites, makes the
// start screen and goes to the level; one frame later the level is current. With `lastPhase`
// in level 11, two captured letters bring the final boss down to its last hit point, where it
// fires its laser on every step. Returns the number of objects in the level.
int playLevel(int level, bool lastPhase);

// Starts the managers as playLevel does and shows the start screen, where the game waits for
// a key.
void playStartScreen();

// The first object of the type in the current level, or null.
Object* findObject(const std::string& type);

// Makes the hero NOT_SOLID: hostile letters can no longer end a long run, and it can no
// longer catch letters.
void untouchableHero();

#endif  // BENCH_PLAY_H
