#ifndef GAME_H
#define GAME_H

// Loads every sprite the game uses, from sprites/ under the working directory. A sprite that
// fails to load is only logged; objects that want it then go without.
void loadResources();

// Creates the start screen, which brings the level handler with it.
void populateWorld();

#endif  // GAME_H
