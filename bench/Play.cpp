/*
 * Brings the game in this process to a repeatable starting point, either a level or the start
 * screen, for the measurements to run frames from. Both ways start the managers with the fixed
 * seed before the sprites are loaded and the first objects made.
 */
#include "bench/Play.h"

#include "engine/GameManager.h"
#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/WorldManager.h"
#include "gameplay/EventCapturedLetter.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/ObjectTypes.h"
#include "program/FirstObjects.h"
#include "program/SpriteCatalogue.h"

int playLevel(int level, bool lastPhase) {
  GameManager& game = GameManager::getInstance();
  game.startUp(true, BENCH_SEED);
  game.setFrameTime(33);
  loadResources();
  populateWorld();
  LevelHandler::getInstance()->nextLevel(level);
  // The level becomes current only after a frame, so this must come before the hero is looked up.
  game.runFrame();
  untouchableHero();
  if (lastPhase) {
    for (const char letter : {'A', 'B'}) {
      EventCapturedLetter captured;
      captured.setCapturedLetter(letter);
      WorldManager::getInstance().onEvent(&captured);
    }
  }
  return WorldManager::getInstance().getAllObjects().getCount();
}

// Runs no frame itself: the first one falls to the caller's loop.
void playStartScreen() {
  GameManager& game = GameManager::getInstance();
  game.startUp(true, BENCH_SEED);
  game.setFrameTime(33);
  loadResources();
  populateWorld();
}

Object* findObject(const std::string& type) {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    if (walk.currentObject()->getType() == type) {
      return walk.currentObject();
    }
  }
  return nullptr;
}

void untouchableHero() {
  Object* hero = findObject(HERO_TYPE);
  // Without a hero in the current level the call changes nothing.
  if (hero != nullptr) {
    hero->setSolidness(NOT_SOLID);
  }
}
