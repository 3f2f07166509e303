#ifndef GAMEPLAY_OBJECTTYPES_H
#define GAMEPLAY_OBJECTTYPES_H

#include "engine/ObjectList.h"

// The game's objects tell each other apart by these type strings, compared exactly; the log
// and the tests see them as they stand here.
constexpr const char HERO_TYPE[] = "Hero";
constexpr const char CHARACTER_TYPE[] = "Character";
constexpr const char EVIL_CHARACTER_TYPE[] = "EvilCharacter";
constexpr const char CAPTURED_STRING_TYPE[] = "CapturedString";
constexpr const char TARGET_STRING_TYPE[] = "TargetString";
constexpr const char STAR_TYPE[] = "Star";
constexpr const char BOSS_SKULL_TYPE[] = "BossSkull";
constexpr const char BOSS_FINAL_TYPE[] = "BossFinal";
// Both bosses' explosions.
constexpr const char BOSS_EXPLOSION_TYPE[] = "BossExplosion";
constexpr const char GAME_START_TYPE[] = "GameStart";
constexpr const char LEVEL_HANDLER_TYPE[] = "LevelHandler";
constexpr const char LEVEL_CHANGE_TYPE[] = "LevelChange";
constexpr const char POWERUP_HANDLER_TYPE[] = "PowerupHandler";
constexpr const char POWERUP_SHIELD_TYPE[] = "PowerupShield";
constexpr const char POWERUP_WILDCARD_TYPE[] = "PowerupWildcard";
constexpr const char SAFE_BOX_TYPE[] = "SafeBox";

// The objects of the persistent and the current level whose type is `type`, in the world's
// order.
ObjectList objectsOfType(const char* type);

#endif  // GAMEPLAY_OBJECTTYPES_H
