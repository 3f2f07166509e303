#include "engine/GameManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/Box.h"
#include "engine/Clock.h"
#include "engine/Console.h"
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

// EMFILE or ENFILE when the process can open no descriptor more, else 0. Curses says only
// that it could not start; what it last tried (each folder of terminal descriptions in turn)
// leaves errno at something else.
int descriptorShortage() {
  const int spare = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (spare >= 0) {
    close(spare);
    return 0;
  }
  return errno == EMFILE || errno == ENFILE ? errno : 0;
}

// Keeps the first failure only: a later manager often fails because an earlier one did.
void noteFailure(std::string* failure, int result, const char* what, int error) {
  if (result == 0 || !failure->empty()) {
    return;
  }
  *failure = what;
  if (error != 0) {
    *failure += std::string(": ") + std::strerror(error);
  }
}

}  // namespace

GameManager::GameManager() : gameOver(false), frameTime(0), pause(sleepFor), changesSeen(0) {}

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

  startUpFailure.clear();
  GraphicsManager& graphics = GraphicsManager::getInstance();
  const int graphicsResult = graphics.startUp();
  if (graphicsResult != 0 && TerminalGuard::endingSignal() != 0) {
    // Told to end while it waited for the terminal (started in the background, then `kill
    // %1`): the terminal was never taken, and the game ends as the signal would have.
    log.writeLog("GameManager::startUp: Stopped by signal %d\n", TerminalGuard::endingSignal());
    log.shutDown();
    TerminalGuard::endBy(TerminalGuard::endingSignal());
  }
  noteFailure(&startUpFailure, graphicsResult,
              "the graphics manager could not start curses on this terminal",
              graphicsResult != 0 ? descriptorShortage() : 0);
  total += graphicsResult;
  if (total == 0) {
    log.writeLog("GameManager::startUp: Graphics Manager started\n");
  }
  const int inputResult = InputManager::getInstance().startUp();
  noteFailure(&startUpFailure, inputResult, "the input manager could not start", 0);
  total += inputResult;
  if (total == 0) {
    log.writeLog("GameManager::startUp: Input Manager started\n");
  }

  changesSeen = Console::get().changes();

  WorldManager& world = WorldManager::getInstance();
  const int worldResult = world.startUp();
  noteFailure(&startUpFailure, worldResult, "the world manager could not start", 0);
  total += worldResult;
  // The world's extents are one less than the screen's in each direction.
  const Box screen(Position(0, 0), graphics.getHorizontal() - 1, graphics.getVertical() - 1);
  world.setBoundary(screen);
  world.setView(screen);
  log.writeLog("GameManager::startUp: World Manager started\n");

  const int resourceResult = ResourceManager::getInstance().startUp();
  noteFailure(&startUpFailure, resourceResult, "the resource manager could not start", 0);
  total += resourceResult;
  log.writeLog("GameManager::startUp: Resource Manager started\n");
  if (!startUpFailure.empty()) {
    log.writeLog("GameManager::startUp: %s\n", startUpFailure.c_str());
  }
  Manager::startUp();
  return total;
}

std::string GameManager::getStartUpFailure() const {
  return startUpFailure;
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
  // Whatever size the terminal had meanwhile, the screen is taken again at its size now.
  const unsigned long changes = Console::get().changes();
  if (changes != changesSeen) {
    changesSeen = changes;
    GraphicsManager::getInstance().resized();
  }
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
    // A late frame is not made up by shorter ones: the next frame simply starts at once. The
    // wall clock may be set back while a frame runs: however long ago it says the frame
    // began, the loop waits one frame at most, or it could wait an hour.
    long rest = frameTime - clock.split();
    if (rest > frameTime) {
      rest = frameTime;
    }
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
