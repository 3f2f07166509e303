#ifndef PROGRAM_FIRSTOBJECTS_H
#define PROGRAM_FIRSTOBJECTS_H

// Creates the world's first objects: the start screen, which brings the level handler with it.
void populateWorld();

#endif  // PROGRAM_FIRSTOBJECTS_H
