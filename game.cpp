#include "game.h"

#include <ctime>

#include "engine/GameManager.h"
#include "engine/ResourceManager.h"
#include "gameplay/GameStart.h"

namespace {

struct SpriteFile {
  const char* path;
  const char* label;
};

// In load order. The shielded hero's label is not the stem of its file name.
const SpriteFile spriteFiles[] = {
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
  for (const SpriteFile& file : spriteFiles) {
    resources.loadSprite(file.path, file.label);
  }
}

void populateWorld() {
  new GameStart;
}

int main() {
  GameManager& game = GameManager::getInstance();
  game.startUp(true, time(nullptr));
  loadResources();
  populateWorld();
  game.run(33);
  return 0;
}
