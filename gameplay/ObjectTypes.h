#ifndef GAMEPLAY_OBJECTTYPES_H
#define GAMEPLAY_OBJECTTYPES_H

#include "engine/Object.h"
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

// The same types by number (objectTypeId), numbered as the program starts: comparing an
// object's getTypeId() with one of these compares no text.
inline const int HERO_TYPE_ID = objectTypeId(HERO_TYPE);
inline const int CHARACTER_TYPE_ID = objectTypeId(CHARACTER_TYPE);
inline const int EVIL_CHARACTER_TYPE_ID = objectTypeId(EVIL_CHARACTER_TYPE);
inline const int CAPTURED_STRING_TYPE_ID = objectTypeId(CAPTURED_STRING_TYPE);
inline const int TARGET_STRING_TYPE_ID = objectTypeId(TARGET_STRING_TYPE);
inline const int STAR_TYPE_ID = objectTypeId(STAR_TYPE);
inline const int BOSS_SKULL_TYPE_ID = objectTypeId(BOSS_SKULL_TYPE);
inline const int BOSS_FINAL_TYPE_ID = objectTypeId(BOSS_FINAL_TYPE);
inline const int BOSS_EXPLOSION_TYPE_ID = objectTypeId(BOSS_EXPLOSION_TYPE);
inline const int GAME_START_TYPE_ID = objectTypeId(GAME_START_TYPE);
inline const int LEVEL_HANDLER_TYPE_ID = objectTypeId(LEVEL_HANDLER_TYPE);
inline const int LEVEL_CHANGE_TYPE_ID = objectTypeId(LEVEL_CHANGE_TYPE);
inline const int POWERUP_HANDLER_TYPE_ID = objectTypeId(POWERUP_HANDLER_TYPE);
inline const int POWERUP_SHIELD_TYPE_ID = objectTypeId(POWERUP_SHIELD_TYPE);
inline const int POWERUP_WILDCARD_TYPE_ID = objectTypeId(POWERUP_WILDCARD_TYPE);
inline const int SAFE_BOX_TYPE_ID = objectTypeId(SAFE_BOX_TYPE);

// The objects of the persistent and the current level whose type is `type`, in the world's
// order.
ObjectList objectsOfType(const char* type);

#endif  // GAMEPLAY_OBJECTTYPES_H
