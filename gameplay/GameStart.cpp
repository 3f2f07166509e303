#include "gameplay/GameStart.h"

#include <string>

#include "engine/EventKeyboard.h"
#include "engine/EventStep.h"
#include "engine/GameManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneGraph.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/LevelTable.h"
#include "gameplay/ObjectTypes.h"

namespace {

// Steps per frame of the title picture.
const int TITLE_SLOWDOWN = 15;

}  // namespace

GameStart::GameStart() : instructionsShown(false), resumeDisplay(nullptr) {
  Sprite* title = ResourceManager::getInstance().getSprite("gamestart");
  if (title != nullptr) {
    setSprite(title);
    setSpriteSlowdown(TITLE_SLOWDOWN);
  } else {
    LogManager::getInstance().writeLog(
        "GameStart::GameStart(): Warning! Sprite 'gamestart' not found");
  }
  setType(GAME_START_TYPE);
  instructionsShown = false;
  const Box boundary = WorldManager::getInstance().getBoundary();
  setPosition(Position(boundary.getCorner().getX() + boundary.getHorizontal() / 2,
                       boundary.getCorner().getY() + boundary.getVertical() / 2));
  registerInterest(KEYBOARD_EVENT);
  registerInterest(STEP_EVENT);
  // q gives up in play and quits here: however much input piles up, it is never dropped.
  InputManager::getInstance().keepKey('q');
  LogManager::getInstance().writeLog("GameStart::GameStart(): Made gamestart!\n");
  LevelHandler::getInstance();
}

int GameStart::eventHandler(Event* event) {
  if (event->getTypeId() == STEP_EVENT_ID) {
    showResumeKeys();
    return 1;
  }
  LevelHandler* handler = LevelHandler::getInstance();
  if (handler->getLevel() != START_LEVEL || event->getTypeId() != KEYBOARD_EVENT_ID) {
    return 0;
  }
  // Only the lower-case letters act: I, P and Q do nothing.
  const int key = static_cast<EventKeyboard*>(event)->getKey();
  // The keys 1 and up resume at the checkpoints of the same numbers, once reached.
  if (key >= '1' && key < '1' + checkpointCount()) {
    const int checkpoint = key - '0';
    if (handler->getCheckpoint() >= checkpoint) {
      // Unlike p, a resume leaves the picture as it is: the instructions, if they show, are
      // still there when the game comes back.
      handler->nextLevel(levelAtCheckpoint(checkpoint)->number);
    }
  } else if (key == 'i') {
    showInstructions(!instructionsShown);
  } else if (key == 'p') {
    showInstructions(false);
    start();
  } else if (key == 'q') {
    GameManager::getInstance().setGameOver();
  }
  return 1;
}

void GameStart::start() {
  // The start screen's row of the table says where p leads: the first playing level.
  LevelHandler::getInstance()->nextLevel(levelAfterWin(START_LEVEL));
}

void GameStart::draw() {
  // The sprite, as a plain object draws it, rather than a display's framed text.
  Object::draw();  // NOLINT(bugprone-parent-virtual-call)
}

void GameStart::showInstructions(bool show) {
  LogManager& log = LogManager::getInstance();
  instructionsShown = show;
  if (!show) {
    Sprite* title = ResourceManager::getInstance().getSprite("gamestart");
    if (title == nullptr) {
      log.writeLog("GameStart::showInstructions(): Warning! Sprite 'gamestart' not found");
      return;
    }
    log.writeLog("GameStart::showInstructions(): Switching to start screen\n");
    setSprite(title);
    setSpriteSlowdown(TITLE_SLOWDOWN);
    return;
  }
  Sprite* page = ResourceManager::getInstance().getSprite("instructions");
  if (page == nullptr) {
    log.writeLog("GameStart::showInstructions(): Warning! Sprite 'instructions' not found");
    return;
  }
  log.writeLog("GameStart::showInstructions(): Switching to instructions screen\n");
  log.writeLog("Frame: %s\n", page->getFrame(0).getString().c_str());
  setSprite(page);
  setSpriteSlowdown(0);
}

void GameStart::showResumeKeys() {
  const int checkpoint = LevelHandler::getInstance()->getCheckpoint();
  if (checkpoint <= 0) {
    return;
  }
  if (resumeDisplay == nullptr) {
    // The checkpoint is reached in a playing level, and the display belongs to the start
    // screen's level: it is made there, as the level scripts make a level's objects.
    SceneGraph* sceneGraph = WorldManager::getInstance().getSceneGraph();
    const int current = sceneGraph->getLevel();
    sceneGraph->setLevel(START_LEVEL);
    resumeDisplay = new ViewObject;
    // Below the pictures: on 24 rows they end by row 20, and the display's frame starts at 21.
    resumeDisplay->setLocation(BOTTOM_CENTER);
    sceneGraph->setLevel(current);
  }
  const int highest = checkpoint < checkpointCount() ? checkpoint : checkpointCount();
  if (resumeDisplay->getValue() == highest) {
    return;
  }
  // The display's text is its label and its value: the keys below the highest, then that one.
  std::string keys = "resume:";
  for (int key = 1; key < highest; key++) {
    keys += " " + std::to_string(key);
  }
  resumeDisplay->setViewString(keys);
  resumeDisplay->setValue(highest);
}
