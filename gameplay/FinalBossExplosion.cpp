#include "gameplay/FinalBossExplosion.h"

#include <string>

#include "engine/Box.h"
#include "engine/Event.h"
#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/RandomDraw.h"
#include "gameplay/Star.h"

namespace {

const char SPRITE_LABEL[] = "finalexplosion";
// Draws per picture frame: the picture plays seven and a half times while the explosion lasts.
const int SPRITE_SLOWDOWN = 2;
// Steps the explosion lasts per picture frame.
const int STEPS_PER_FRAME = 15;
const int SHOWER_INTERVAL = 10;
const int SHOWER_STARS = 30;
const int FINAL_STARS = 100;

}  // namespace

FinalBossExplosion::FinalBossExplosion(Position where) : countdown(STEPS_PER_FRAME) {
  Sprite* picture = ResourceManager::getInstance().getSprite(SPRITE_LABEL);
  if (picture != nullptr) {
    setSprite(picture);
    setSpriteSlowdown(SPRITE_SLOWDOWN);
    countdown = (picture->getFrameCount() > 0 ? picture->getFrameCount() : 1) * STEPS_PER_FRAME;
  } else {
    // Counted as a single frame, so that the game is still won.
    LogManager::getInstance().writeLog(
        "FinalBossExplosion::FinalBossExplosion(): Warning! Sprite '%s' not found", SPRITE_LABEL);
  }
  setPosition(where);
  registerInterest(STEP_EVENT);
  setType(BOSS_EXPLOSION_TYPE);
  setSolidness(NOT_SOLID);
  setAltitude(4);
}

int FinalBossExplosion::eventHandler(Event* event) {
  if (event->getTypeId() != STEP_EVENT_ID) {
    return 0;
  }
  step();
  return 1;
}

void FinalBossExplosion::step() {
  countdown--;
  if (countdown % SHOWER_INTERVAL == 0) {
    const int rows = WorldManager::getInstance().getBoundary().getVertical() - 5;
    for (int i = 0; i < SHOWER_STARS; i++) {
      // Each star's row is drawn before the star draws its own velocity.
      const int row = drawBelow(rows) + 4;
      new Star(Position(getPosition().getX(), row));
    }
  }
  if (countdown < 1) {
    for (int i = 0; i < FINAL_STARS; i++) {
      new Star(getPosition());
    }
    WorldManager::getInstance().markForDelete(this);
    new LevelChange(levelWithBoss(BOSS_FINAL_TYPE)->afterWin);
  }
}
