/*
 * Walks one table of paths and labels in two ways: as a trial that reports failures and keeps
 * nothing, and as the real load that leaves the sprites in the resource manager. Because both
 * passes share the table, a sprite added to it is checked as well as loaded.
 */
#include "program/SpriteCatalogue.h"

#include <cstdio>
#include <string>

#include "engine/ResourceManager.h"

namespace {

struct SpriteFile {
  const char* path;
  const char* label;
};

// In load order. The shielded hero's label is not the stem of its file name.
const SpriteFile SPRITE_FILES[] = {
    {"sprites/hashtag-spr.txt", "hashtag"},
    {"sprites/skullexplosion-spr.txt", "skullexplosion"},
    {"sprites/skull1-spr.txt", "skull1"},
    {"sprites/skull2-spr.txt", "skull2"},
    {"sprites/skull3-spr.txt", "skull3"},
    {"sprites/gameover-spr.txt", "gameover"},
    {"sprites/gamestart-spr.txt", "gamestart"},
    {"sprites/goodjob-spr.txt", "goodjob"},
    {"sprites/powerup-shield-spr.txt", "powerup-shield"},
    {"sprites/hashtag-w-shield-spr.txt", "hashtag-shield"},
    {"sprites/youwin-spr.txt", "youwin"},
    {"sprites/safebox-spr.txt", "safebox"},
    {"sprites/finalboss1-spr.txt", "finalboss1"},
    {"sprites/finalboss2-spr.txt", "finalboss2"},
    {"sprites/finalboss3-spr.txt", "finalboss3"},
    {"sprites/instructions-spr.txt", "instructions"},
    {"sprites/finalexplosion-spr.txt", "finalexplosion"},
};

}  // namespace

void loadResources() {
  ResourceManager& resources = ResourceManager::getInstance();
  for (const SpriteFile& file : SPRITE_FILES) {
    resources.loadSprite(file.path, file.label);
  }
}

bool spritesLoad() {
  ResourceManager& resources = ResourceManager::getInstance();
  // One failure does not end the loop, so a single run names every bad file.
  bool loaded = true;
  for (const SpriteFile& file : SPRITE_FILES) {
    if (resources.loadSprite(file.path, file.label) != 0) {
      // The reason is read straight after the failed load, before the next file is tried.
      std::fprintf(stderr, "wordcatch: %s: %s\n", file.path, resources.getLoadFailure().c_str());
      loaded = false;
    } else {
      // Gives the label back, so that loadResources() can load the same sprite under it later.
      resources.unloadSprite(file.label);
    }
  }
  return loaded;
}
