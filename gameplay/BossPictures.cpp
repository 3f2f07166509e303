/*
 * Turns a hit point count into a picture by looking the label up anew on each call, and touches
 * the boss only once the sprite is found.
 */
#include "gameplay/BossPictures.h"

#include "engine/LogManager.h"
#include "engine/Object.h"
#include "engine/ResourceManager.h"

namespace {

const int SPRITE_SLOWDOWN = 4;

}  // namespace

// Stored in reverse, so hit points minus one is the index: 3 gives labels[2], the full picture.
BossPictures::BossPictures(const char* boss, const char* full, const char* hurt, const char* last)
    : name(boss), labels{last, hurt, full} {}

int BossPictures::show(Object* boss, int hitPoints) const {
  if (hitPoints < 1 || hitPoints > 3) {
    return -1;
  }
  const char* label = labels[hitPoints - 1];
  Sprite* picture = ResourceManager::getInstance().getSprite(label);
  if (picture == nullptr) {
    LogManager::getInstance().writeLog("%s::%s(): Warning! Sprite '%s' not found", name, name,
                                       label);
    return -1;
  }
  boss->setSprite(picture);
  boss->setSpriteSlowdown(SPRITE_SLOWDOWN);
  return 0;
}
