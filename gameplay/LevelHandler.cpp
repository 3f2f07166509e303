#include "gameplay/LevelHandler.h"

#include "engine/EventCleanedUp.h"
#include "engine/GameManager.h"
#include "engine/LogManager.h"
#include "engine/WorldManager.h"
#include "gameplay/EventLevelOver.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"

namespace {

// Set by getInstance and cleared by the destructor, because the world and not this pointer owns
// the handler.
LevelHandler* instance = nullptr;

}  // namespace

LevelHandler* LevelHandler::getInstance() {
  if (instance == nullptr) {
    instance = new LevelHandler;
  }
  return instance;
}

LevelHandler::LevelHandler() : level(START_LEVEL), checkpoint(0), handOverTo(0) {
  setViewString("Level ");
  setType(LEVEL_HANDLER_TYPE);
  setLocation(TOP_LEFT);
  level = START_LEVEL;
  setPersistence(true);
  checkpoint = 0;
  registerInterest(LEVEL_OVER_EVENT);
  registerInterest(CLEANED_UP_EVENT);
}

LevelHandler::~LevelHandler() {
  // The world deletes the handler at shut-down; a later request must not find it.
  if (instance == this) {
    instance = nullptr;
  }
}

int LevelHandler::eventHandler(Event* event) {
  if (event == nullptr) {
    return 0;
  }
  if (event->getTypeId() == LEVEL_OVER_EVENT_ID) {
    // The first screen of a level decides.
    if (handOverTo == 0) {
      handOverTo = static_cast<EventLevelOver*>(event)->getDestination();
    }
    return 1;
  }
  if (event->getTypeId() != CLEANED_UP_EVENT_ID) {
    return 0;
  }
  // The screen that played is deleted by now, and the level built here is the one this frame
  // draws.
  const int destination = handOverTo;
  handOverTo = 0;
  if (destination == 0 || GameManager::getInstance().getGameOver()) {
    return 1;
  }
  if (destination == GAME_OVER_LEVEL) {
    restartGame();
  } else {
    nextLevel(destination);
  }
  return 1;
}

void LevelHandler::restartGame() {
  LogManager::getInstance().writeLog("LevelHandler::restartGame: Restarting Game!\n");
  nextLevel(levelAfterLoss(level));
}

void LevelHandler::nextLevel(int requested) {
  const int previous = level;
  level = requested != 0 ? requested : levelAfterWin(level);
  if (level == GAME_WON_LEVEL) {
    level = START_LEVEL;
  }
  setValue(levelShown(level));
  const Level* entered = findLevel(level);
  if (entered != nullptr) {
    // The checkpoint rises before the level is built.
    if (checkpoint < entered->checkpoint) {
      checkpoint = entered->checkpoint;
    }
    if (entered->script != nullptr) {
      entered->script(*entered, previous);
    }
  }
  LogManager::getInstance().writeLog("Level %d\n", level);
  WorldManager::getInstance().setLevel(level);
}

int LevelHandler::getLevel() const {
  return level;
}

int LevelHandler::getCheckpoint() const {
  return checkpoint;
}

// Stored as given, without the comparison that nextLevel makes.
void LevelHandler::setCheckpoint(int reached) {
  checkpoint = reached;
}
