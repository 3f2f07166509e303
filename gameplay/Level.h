#ifndef GAMEPLAY_LEVEL_H
#define GAMEPLAY_LEVEL_H

struct Level;

// Builds the level's objects in its own slot of the world, the slot `previous` (the level
// current before the change) staying the scene graph's current one.
using LevelScript = void (*)(const Level& level, int previous);

// One row of the table of levels (LevelTable).
struct Level {
  int number;          // as the level handler and the world count: the world's level slot
  int shown;           // as the player sees it, at the top left ("Level  1")
  const char* word;    // the word to spell; null for the start screen and the boss levels
  const char* boss;    // the boss's object type in a boss level, otherwise null
  LevelScript script;  // null for the start screen, which is made once at program start
  int checkpoint;      // raised to this on entering the level; 0 for none
  int afterWin;        // where a won level leads (from the start screen: where p leads)
  int afterLoss;       // where a lost level, or one given up, leads
};

#endif  // GAMEPLAY_LEVEL_H
