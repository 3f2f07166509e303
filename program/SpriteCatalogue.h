#ifndef PROGRAM_SPRITECATALOGUE_H
#define PROGRAM_SPRITECATALOGUE_H

// The game's 17 sprites: their files in sprites/ under the working directory, and the labels
// the objects ask the resource manager for.

// Loads every sprite the game uses. A sprite that fails to load is only logged; objects that
// want it then go without.
void loadResources();

// Whether every sprite file loads; if not, tells the player which files fail, on which line and
// why, on the standard error. Each load is undone at once (the game loads its sprites once its
// managers run); made before the log starts, these loads leave no trace.
bool spritesLoad();

#endif  // PROGRAM_SPRITECATALOGUE_H
