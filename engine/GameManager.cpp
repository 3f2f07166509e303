#include "engine/GameManager.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/Box.h"
#include "engine/Clock.h"
#include "engine/EventStep.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/WorldManager.h"

namespace {

// Signals that end the game the way q does, at the end of the current frame: every signal whose
// default action ends the process and that a crash does not send. The real-time signals join
// them in catchStopSignals.
const int STOP_SIGNALS[] = {
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Signals that a failed write sends (to a closed pipe, past the file size limit): ignored, so
// that the write reports an error instead and the game goes on with a log that stops growing.
const int WRITE_SIGNALS[] = {SIGPIPE, SIGXFSZ};

volatile sig_atomic_t stopSignal = 0;

void onStop(int signal) {
  if (stopSignal == 0) {
    stopSignal = signal;
    return;
  }
  // Asked twice: the loop is not getting there, so leave at once with the terminal restored.
  GraphicsManager::restoreTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void catchStopSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onStop;
  sigset_t caught;
  sigemptyset(&caught);
  for (int signal : STOP_SIGNALS) {
    sigaction(signal, &action, nullptr);
    sigaddset(&caught, signal);
  }
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; signal++) {
    sigaction(signal, &action, nullptr);
    sigaddset(&caught, signal);
  }
#endif
  // A parent may have blocked some; a hang-up that never arrives would keep the game running.
  sigprocmask(SIG_UNBLOCK, &caught, nullptr);
}

void ignoreWriteSignals() {
  for (int signal : WRITE_SIGNALS) {
    ::signal(signal, SIG_IGN);
  }
}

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
  ignoreWriteSignals();
  // Caught before curses takes the terminal over, so that no moment is left in which one of
  // them would end the game with the terminal in the game's modes.
  catchStopSignals();
  LogManager& log = LogManager::getInstance();
  int total = log.startUp(flush);
  log.writeLog("GameManager::startUp: Log Manager started\n");

  startUpFailure.clear();
  GraphicsManager& graphics = GraphicsManager::getInstance();
  const int graphicsResult = graphics.startUp();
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
    if (stopSignal != 0) {
      log.writeLog("GameManager::run: Stopped by signal %d\n", static_cast<int>(stopSignal));
      gameOver = true;
    }
  }
  log.writeLog("GameManager::run: Game loop ends\n");
  shutDown();
  if (stopSignal != 0) {
    // Everything is shut down and the log closed; now end as the signal would have.
    const int signal = stopSignal;
    ::signal(signal, SIG_DFL);
    raise(signal);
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
