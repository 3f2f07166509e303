#ifndef GAMEPLAY_LEVELSCRIPTS_H
#define GAMEPLAY_LEVELSCRIPTS_H

#include "gameplay/Level.h"

// The level scripts, one a playing level, called by the level handler from the table of levels
// (LevelTable). Each builds the objects its level starts with into the level's own slot of the
// world, taking the level's number and word from its row, and gives the scene graph back the
// level `previous`, the one current before the change.
void startLevel_2(const Level& level, int previous);
void startLevel_3(const Level& level, int previous);
void startLevel_4(const Level& level, int previous);
void startLevel_5(const Level& level, int previous);
void startLevel_6(const Level& level, int previous);
void startLevel_7(const Level& level, int previous);
void startLevel_8(const Level& level, int previous);
void startLevel_9(const Level& level, int previous);
void startLevel_10(const Level& level, int previous);
void startLevel_11(const Level& level, int previous);

#endif  // GAMEPLAY_LEVELSCRIPTS_H
