#include "engine/GameManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "engine/Box.h"
#include "engine/Clock.h"
#include "engine/EventStep.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/TerminalGuard.h"
#include "engine/WorldManager.h"

namespace {

void sleepFor(long milliseconds) {
  usleep(static_cast<useconds_t>(milliseconds * 1000));
}

}  // namespace

GameManager::GameManager() : gameOver(false), frameTime(0), pause(sleepFor) {}

GameManager& GameManager::getInstance() {
  static GameManager gameManager;
  return gameManager;
}

bool GameManager::isValid(std::string) const {
  return false;
}

int GameManager::startUp() {
  return startUp(false, time(nullptr));
}

int GameManager::startUp(bool flush, long seed) {
  srandom(static_cast<uint32_t>(seed));
  // Caught before curses takes the terminal over, so that no moment is left in which a signal
  // would end or stop the game with the terminal in the game's modes.
  TerminalGuard::catchSignals();
  LogManager& log = LogManager::getInstance();
  int total = log.startUp(flush);
  log.writeLog("GameManager::startUp: Log Manager started\n");

  GraphicsManager& graphics = GraphicsManager::getInstance();
  total += graphics.startUp();
  if (total == 0) {
    log.writeLog("GameManager::startUp: Graphics Manager started\n");
  }
  total += InputManager::getInstance().startUp();
  if (total == 0) {
    log.writeLog("GameManager::startUp: Input Manager started\n");
  }

  WorldManager& world = WorldManager::getInstance();
  total += world.startUp();
  // The world's extents are one less than the screen's in each direction.
  const Box screen(Position(0, 0), graphics.getHorizontal() - 1, graphics.getVertical() - 1);
  world.setBoundary(screen);
  world.setView(screen);
  log.writeLog("GameManager::startUp: World Manager started\n");

  total += ResourceManager::getInstance().startUp();
  log.writeLog("GameManager::startUp: Resource Manager started\n");
  Manager::startUp();
  return total;
}

void GameManager::shutDown() {
  ResourceManager::getInstance().shutDown();
  WorldManager::getInstance().shutDown();
  InputManager::getInstance().shutDown();
  GraphicsManager::getInstance().shutDown();
  LogManager::getInstance().shutDown();
  Manager::shutDown();
}

void GameManager::runFrame() {
  InputManager::getInstance().getInput();
  EventStep step;
  onEvent(&step);
  WorldManager& world = WorldManager::getInstance();
  world.update();
  world.draw();
  GraphicsManager::getInstance().swapBuffers();
}

void GameManager::run(int newFrameTime) {
  frameTime = newFrameTime;
  Clock clock;
  LogManager& log = LogManager::getInstance();
  log.writeLog("GameManager::run: Game loop begins\n");
  while (!gameOver) {
    clock.delta();
    runFrame();
    // A late frame is not made up by shorter ones: the next frame simply starts at once.
    const long rest = frameTime - clock.split();
    if (rest > 0) {
      pause(rest);
    }
    if (TerminalGuard::endingSignal() != 0) {
      log.writeLog("GameManager::run: Stopped by signal %d\n", TerminalGuard::endingSignal());
      gameOver = true;
    }
  }
  log.writeLog("GameManager::run: Game loop ends\n");
  shutDown();
  if (TerminalGuard::endingSignal() != 0) {
    // Everything is shut down and the log closed; now end as the signal would have.
    TerminalGuard::endBy(TerminalGuard::endingSignal());
  }
}

void GameManager::setGameOver() {
  LogManager::getInstance().writeLog("GameManager::setGameOver: Game Over!\n");
  gameOver = true;
}

void GameManager::setGameOver(bool value) {
  gameOver = value;
}

bool GameManager::getGameOver() const {
  return gameOver;
}

int GameManager::getFrameTime() const {
  return frameTime;
}

void GameManager::setFrameTime(int newFrameTime) {
  frameTime = newFrameTime;
}

void GameManager::setPause(void (*newPause)(long milliseconds)) {
  pause = newPause;
}
