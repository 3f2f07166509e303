/*
 * Plays a boss's explosion as a countdown of step events, then hands over to the next level. The
 * constructor sets the countdown from the picture's length, and each step lowers it, throwing
 * stars at intervals. The step that reaches zero marks the object for deletion and creates the
 * LevelChange.
 */
#include "gameplay/BossExplosion.h"

#include <string>

#include "engine/Event.h"
#include "engine/EventStep.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelChange.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"
#include "gameplay/Star.h"

namespace {

const char SPRITE_LABEL[] = "skullexplosion";
// Draws per picture frame, and steps the explosion lasts per frame: one pass of the picture.
const int STEPS_PER_FRAME = 15;
const int BURST_INTERVAL = 20;
const int BURST_STARS = 30;
const int FINAL_STARS = 100;

void throwStars(Position from, int count) {
  for (int i = 0; i < count; i++) {
    new Star(from);
  }
}

}  // namespace

BossExplosion::BossExplosion(Position where) : countdown(STEPS_PER_FRAME) {
  Sprite* picture = ResourceManager::getInstance().getSprite(SPRITE_LABEL);
  if (picture != nullptr) {
    setSprite(picture);
    setSpriteSlowdown(STEPS_PER_FRAME);
    // A picture of 4 frames gives 60 steps; a frame count of 0 is taken as 1, giving 15.
    countdown = (picture->getFrameCount() > 0 ? picture->getFrameCount() : 1) * STEPS_PER_FRAME;
  } else {
    // Counted as a single frame, so that the level still ends and hands over.
    LogManager::getInstance().writeLog("Explosion::Explosion(): Warning! Sprite '%s' not found",
                                       SPRITE_LABEL);
  }
  setPosition(where);
  registerInterest(STEP_EVENT);
  setType(BOSS_EXPLOSION_TYPE);
  setSolidness(NOT_SOLID);
  setAltitude(4);
}

int BossExplosion::eventHandler(Event* event) {
  if (event->getTypeId() != STEP_EVENT_ID) {
    return 0;
  }
  step();
  return 1;
}

void BossExplosion::step() {
  countdown--;
  // Starting from 60, bursts fall at 40, 20 and 0, so the last step throws these 30 stars and then
  // the final 100.
  if (countdown % BURST_INTERVAL == 0) {
    throwStars(getPosition(), BURST_STARS);
  }
  if (countdown < 1) {
    throwStars(getPosition(), FINAL_STARS);
    WorldManager::getInstance().markForDelete(this);
    // The destination is looked up by the skull boss's type, not by the current level.
    new LevelChange(levelWithBoss(BOSS_SKULL_TYPE)->afterWin);
  }
}
