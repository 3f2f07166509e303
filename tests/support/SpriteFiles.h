#ifndef TESTS_SUPPORT_SPRITEFILES_H
#define TESTS_SUPPORT_SPRITEFILES_H

// The game's sprite files and the labels it loads them under, in the order it loads them: what
// the tests expect of the game's start, written out apart from the game's own table. The
// shielded hero's label is not the stem of its file name.
struct SpriteFile {
  const char* file;  // in sprites/
  const char* label;
};

inline constexpr SpriteFile SPRITE_FILES[] = {
    {"hashtag-spr.txt", "hashtag"},
    {"skullexplosion-spr.txt", "skullexplosion"},
    {"skull1-spr.txt", "skull1"},
    {"skull2-spr.txt", "skull2"},
    {"skull3-spr.txt", "skull3"},
    {"gameover-spr.txt", "gameover"},
    {"gamestart-spr.txt", "gamestart"},
    {"goodjob-spr.txt", "goodjob"},
    {"powerup-shield-spr.txt", "powerup-shield"},
    {"hashtag-w-shield-spr.txt", "hashtag-shield"},
    {"youwin-spr.txt", "youwin"},
    {"safebox-spr.txt", "safebox"},
    {"finalboss1-spr.txt", "finalboss1"},
    {"finalboss2-spr.txt", "finalboss2"},
    {"finalboss3-spr.txt", "finalboss3"},
    {"instructions-spr.txt", "instructions"},
    {"finalexplosion-spr.txt", "finalexplosion"},
};
inline constexpr int SPRITE_COUNT = static_cast<int>(sizeof SPRITE_FILES / sizeof SPRITE_FILES[0]);

#endif  // TESTS_SUPPORT_SPRITEFILES_H
