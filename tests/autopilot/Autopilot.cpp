#include "tests/autopilot/Autopilot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Box.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/Object.h"
#include "engine/ObjectList.h"
#include "engine/ObjectListIterator.h"
#include "engine/Position.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/CapturedString.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/TargetString.h"
#include "program/FirstObjects.h"
#include "tests/support/InProcessGame.h"

namespace {

// The cells the autopilot keeps track of: the screen and a few columns and rows past its last
// ones, where bouncing letters turn round.
const int WIDTH = 86;
const int HEIGHT = 30;
// Frames ahead that the autopilot plans its moves against the letters' predicted paths.
const int HORIZON = 16;
// Distances that a plan can never reach.
const int FAR = 1000000;

const int SKULL_LEVEL = 6;
const int FINAL_LEVEL = 11;
const int BOUNCING_LEVEL = 7;
// The skull lets its letters go at this column; the hero keeps this far to its left, so that a
// new letter never appears on or right beside it.
const int SKULL_FIRING_COLUMN = 60;
const int SKULL_KEEP_OFF = 6;
// The final boss lets its letters go this many columns left of its centre.
const int FINAL_FIRING_OFFSET = 5;
const int FINAL_KEEP_OFF = 5;
// A homing letter flies at this speed and turns towards the hero every frame time times 1.5
// steps (49 steps at 33 ms).
const float HOMING_SPEED = 0.85f;
// Frames a word level may go without a new letter before the autopilot gives up on it.
const int PATIENCE = 2500;
// Frames the planned give-up waits into level 7.
const int PLANNED_GIVE_UP_AFTER = 40;
// Frames of history kept for the report of a loss.
const int HISTORY = 14;

const int CELLS = WIDTH * HEIGHT;
const int WORDS = (CELLS + 63) / 64;

// A set of cells, one bit each, row after row. Kept as plain words: the planner tests cells
// hundreds of thousands of times a frame, also in unoptimised builds.
struct Cells {
  uint64_t word[WORDS] = {};

  Cells& operator|=(const Cells& other) {
    for (int i = 0; i < WORDS; i++) {
      word[i] |= other.word[i];
    }
    return *this;
  }
  Cells operator|(const Cells& other) const {
    Cells both = *this;
    both |= other;
    return both;
  }
  void reset() { *this = Cells(); }
  bool has(int index) const { return ((word[index >> 6] >> (index & 63)) & 1u) != 0; }
  // The set moved by `offset` cells: cell i of the result is cell i + offset of this one.
  Cells shifted(int offset) const {
    Cells moved;
    const int whole = offset >= 0 ? offset / 64 : -((-offset + 63) / 64);
    const int part = offset - whole * 64;
    for (int i = 0; i < WORDS; i++) {
      const int from = i + whole;
      uint64_t bits = 0;
      if (from >= 0 && from < WORDS) {
        bits = word[from] >> part;
      }
      if (part != 0 && from + 1 >= 0 && from + 1 < WORDS) {
        bits |= word[from + 1] << (64 - part);
      }
      moved.word[i] = bits;
    }
    return moved;
  }
};

bool onGrid(int x, int y) {
  return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT;
}

void mark(Cells& cells, int x, int y) {
  if (onGrid(x, y)) {
    const int index = y * WIDTH + x;
    cells.word[index >> 6] |= uint64_t{1} << (index & 63);
  }
}

bool marked(const Cells& cells, int x, int y) {
  return onGrid(x, y) && cells.has(y * WIDTH + x);
}

void dedupe(std::vector<float>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Fractions a new object may carry: none yet, or what one frame's move left it.
std::vector<float> freshFractions(float velocity) {
  float moved = 0;
  velocityStep(velocity, moved);
  std::vector<float> values = {0.0f, moved};
  dedupe(values);
  return values;
}

// When the fraction is lost track of, every value it can take is tried and the moves seen
// afterwards rule out the wrong ones.
std::vector<float> anyFraction() {
  std::vector<float> values;
  for (int i = 1; i <= 32; i++) {
    values.push_back(static_cast<float>(i) / 32.0f);
  }
  return values;
}

// At most `count` of the values, the smallest and largest among them.
std::vector<float> sample(const std::vector<float>& values, size_t count) {
  if (values.size() <= count) {
    return values;
  }
  std::vector<float> picked;
  for (size_t i = 0; i < count; i++) {
    picked.push_back(values[i * (values.size() - 1) / (count - 1)]);
  }
  return picked;
}

enum class Kind { HOSTILE, FRIENDLY, WILDCARD, SHIELD };

// What the autopilot remembers of a moving or catchable thing on the screen.
struct Track {
  Kind kind = Kind::FRIENDLY;
  char letter = ' ';
  int x = 0;
  int y = 0;
  float vx = 0;
  float vy = 0;
  std::vector<float> fractionX;  // the fractions the object may carry, per axis
  std::vector<float> fractionY;
  bool blocking = false;  // a friendly letter made for its character, which stops the hero
  bool catchable = true;  // false for scenery letters that never collide
  int aimedAt = -1;       // frame of a homing letter's last turn towards the hero
  bool seen = false;      // seen in the frame being looked at
};

// The screen's measures as the world and the curses window give them.
struct Screen {
  int right = 79;    // boundary width: the hero stays left of it
  int bottom = 23;   // boundary height: the hero stays above it
  int columns = 80;  // a move past these leaves the screen
  int rows = 24;
};

// One position a letter may take, followed frame by frame.
struct Path {
  int x;
  int y;
  float vx;
  float vy;
  float fractionX;
  float fractionY;
  bool gone;
};

// One frame of the world's move for a letter's path: the velocity step, then what the letter
// does on leaving the screen.
void advance(Path& path, const Screen& screen, bool vanishes) {
  const int dx = velocityStep(path.vx, path.fractionX);
  const int dy = velocityStep(path.vy, path.fractionY);
  if (dx == 0 && dy == 0) {
    return;
  }
  const int fromX = path.x;
  const int fromY = path.y;
  path.x += dx;
  path.y += dy;
  const bool leaves = (fromX >= 0 && path.x < 0) ||
                      (fromX <= screen.columns && path.x > screen.columns) ||
                      (fromY >= 0 && path.y < 0) || (fromY <= screen.rows && path.y > screen.rows);
  if (!leaves) {
    return;
  }
  if (vanishes) {
    path.gone = true;
    return;
  }
  if (path.x < 0) {
    path.x = 1;
    path.vx = -path.vx;
  }
  if (path.x > screen.right - 1) {
    path.x = screen.right - 2;
    path.vx = -path.vx;
  }
  if (path.y < 0) {
    path.y = 1;
    path.vy = -path.vy;
  }
  if (path.y > screen.bottom - 1) {
    path.y = screen.bottom - 2;
    path.vy = -path.vy;
  }
}

enum Move { STAY = 0, UP, DOWN, LEFT, RIGHT, MOVES };
const int MOVE_X[MOVES] = {0, 0, 0, -1, 1};
const int MOVE_Y[MOVES] = {0, -1, 1, 0, 0};
const char* const MOVE_NAME[MOVES] = {"none", "up", "down", "left", "right"};

class Player {
 public:
  Player(Terminal& term, const AutopilotOptions& opts) : terminal(term), options(opts) {}

  AutopilotOutcome play();

 private:
  // A key for the frame: a move of the hero or a character key; none when both are empty.
  struct Key {
    Move move = STAY;
    char ch = 0;
  };

  void look();
  void follow(const Object* object, Kind kind, char letter);
  Key decide();
  Key atStartScreen();
  // A position the search reached: the first move of the way that found it, the frame that
  // way caught something wanted, the deepest frame a way on from it gets to unhit, and the
  // positions it leads to.
  struct Node {
    int x;
    int y;
    Move first;
    int caughtAt;
    int reach;
    int next[MOVES];
    int nextCount;
  };
  // The move for this frame and how many frames ahead it keeps the hero unhit.
  struct Choice {
    Move move = STAY;
    int depth = 0;
  };
  Move plan();
  Choice search(const std::array<Cells, HORIZON + 1>& hostile,
                const std::array<Cells, HORIZON + 1>& wanted, const Cells& forbidden,
                const Cells& stopping, const std::vector<int>& distance, int horizon);
  bool finishingCatch() const;
  void predict(std::array<Cells, HORIZON + 1>& hostile, std::array<Cells, HORIZON + 1>& wanted,
               bool roomy) const;
  void pathOf(const Track& track, bool vanishes, std::array<Cells, HORIZON + 1>& into, int spread,
              bool roomy) const;
  std::vector<int> distances(const Cells& blocked, const Cells& wantedNow);
  bool wants(const Track& track) const;
  // The hero positions at which the hero's box takes in one of the cells.
  Cells underHero(const Cells& cells) const;
  void press(const Key& key);
  void remember(const Key& key);
  std::string describeNearby() const;
  void noteLoss();

  Terminal& terminal;
  AutopilotOptions options;
  AutopilotOutcome outcome;
  Screen screen;
  int frame = 0;

  // What the last look saw.
  int level = 1;       // the level handler's level
  int worldLevel = 1;  // the level the world shows
  int checkpoint = 0;
  bool heroThere = false;
  bool heroSolid = false;
  int heroX = 0;
  int heroY = 0;
  Box heroBox;
  bool shielded = false;
  bool levelChanging = false;
  std::string changeLabel;
  bool bossThere = false;
  int bossX = 0;
  int bossY = 0;
  Box bossBox;
  std::string bossSprite;
  std::string target;
  std::string captured;
  std::map<const Object*, Track> tracks;
  Cells still;  // where hostile letters stand without moving
  // The search's memory, kept from frame to frame.
  std::vector<Node> nodes;
  std::vector<int> stamp;
  std::vector<int> where;

  // The game so far.
  int levelEntered = 0;  // frame at which the current level began
  int lastProgress = 0;  // frame of the last letter that went into the word
  bool sawYouWin = false;
  bool gaveUpOnPurpose = false;
  bool quitting = false;  // q was pressed in this level
  bool lossNoted = false;
  int missingFor = 0;  // frames in a row with a needed letter nowhere on the screen
  char startKey = 0;   // the key last pressed on the start screen
  std::deque<std::string> history;
};

AutopilotOutcome Player::play() {
  outcome.seed = options.seed;
  startGame(options.seed);
  GameManager::getInstance().setFrameTime(33);
  loadGameSprites();
  populateWorld();
  runFrames(1);
  frame = 1;
  terminal.sync();
  const std::string first = terminal.dump();
  outcome.sawTitle = first.find("Level  0") != std::string::npos &&
                     first.find("p  play") != std::string::npos &&
                     first.find("##   ##") != std::string::npos;

  GraphicsManager& graphics = GraphicsManager::getInstance();
  const Box boundary = WorldManager::getInstance().getBoundary();
  screen.right = boundary.getHorizontal();
  screen.bottom = boundary.getVertical();
  screen.columns = graphics.getHorizontal();
  screen.rows = graphics.getVertical();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
  bool outOfTime = false;
  while (frame < options.frameBudget) {
    if (options.seconds > 0 && std::chrono::steady_clock::now() >= deadline) {
      outOfTime = true;
      break;
    }
    look();
    if (sawYouWin && level == 1 && worldLevel == 1 && checkpoint == 5) {
      outcome.won = true;
      break;
    }
    const Key key = decide();
    remember(key);
    press(key);
    runFrames(1);
    frame++;
  }
  outcome.frames = frame;
  outcome.checkpoint = checkpoint;
  terminal.sync();
  const std::string last = terminal.dump();
  if (outcome.won) {
    outcome.titleAfterWin =
        last.find("Level  0") != std::string::npos && last.find("p  play") != std::string::npos;
  } else {
    outcome.lastSeen += "seed " + std::to_string(options.seed) +
                        (outOfTime ? ": out of time after " : ": out of frames after ") +
                        std::to_string(frame) + " frames in level " + std::to_string(level) + "\n";
    for (const std::string& line : history) {
      outcome.lastSeen += line + "\n";
    }
  }
  outcome.lastSeen += "screen at the end:\n" + last;
  return outcome;
}

void Player::look() {
  WorldManager& world = WorldManager::getInstance();
  LevelHandler* handler = LevelHandler::getInstance();
  const int previousLevel = level;
  const std::string previousCaptured = captured;
  const std::string previousBossSprite = bossSprite;
  level = handler->getLevel();
  worldLevel = world.getLevel();
  checkpoint = handler->getCheckpoint();

  heroThere = false;
  levelChanging = false;
  changeLabel.clear();
  bossThere = false;
  target.clear();
  captured.clear();
  for (auto& entry : tracks) {
    entry.second.seen = false;
  }

  const ObjectList all = world.getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    const Object* object = walk.currentObject();
    const std::string type = object->getType();
    if (type == "Hero") {
      heroThere = true;
      heroSolid = object->getSolidness() != NOT_SOLID;
      heroX = object->getPosition().getX();
      heroY = object->getPosition().getY();
      heroBox = object->getBox();
      shielded =
          object->getSprite() != nullptr && object->getSprite()->getLabel() == "hashtag-shield";
    } else if (type == "EvilCharacter") {
      follow(object, Kind::HOSTILE, static_cast<const EvilCharacter*>(object)->getChar());
    } else if (type == "Character") {
      follow(object, Kind::FRIENDLY, static_cast<const Character*>(object)->getChar());
    } else if (type == "PowerupWildcard") {
      follow(object, Kind::WILDCARD, '*');
    } else if (type == "PowerupShield") {
      follow(object, Kind::SHIELD, 'S');
    } else if (type == "BossSkull" || type == "BossFinal") {
      bossThere = true;
      bossX = object->getPosition().getX();
      bossY = object->getPosition().getY();
      bossBox = object->getBox();
      bossSprite = object->getSprite() != nullptr ? object->getSprite()->getLabel() : "";
    } else if (type == "LevelChange") {
      levelChanging = true;
      changeLabel = object->getSprite() != nullptr ? object->getSprite()->getLabel() : "";
      if (changeLabel == "youwin") {
        sawYouWin = true;
      }
    } else if (type == "CapturedString") {
      captured = static_cast<const CapturedString*>(object)->getViewString();
    } else if (type == "TargetString") {
      target = static_cast<const TargetString*>(object)->getViewString();
    }
  }
  for (auto entry = tracks.begin(); entry != tracks.end();) {
    entry = entry->second.seen ? std::next(entry) : tracks.erase(entry);
  }
  still.reset();
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (track.kind == Kind::HOSTILE && track.vx == 0 && track.vy == 0) {
      mark(still, track.x, track.y);
    }
  }

  if (level != previousLevel && level >= 2 && level <= FINAL_LEVEL) {
    outcome.levels.push_back(level);
    if (gaveUpOnPurpose && level == BOUNCING_LEVEL && previousLevel == 1 && startKey == '2') {
      outcome.resumedWithTwo = true;
    }
    levelEntered = frame;
    lastProgress = frame;
    history.clear();
    quitting = false;
    lossNoted = false;
    missingFor = 0;
  }
  if (captured != previousCaptured || bossSprite != previousBossSprite) {
    lastProgress = frame;
  }
  if (levelChanging && changeLabel == "gameover" && !lossNoted) {
    noteLoss();
  }
}

void Player::follow(const Object* object, Kind kind, char letter) {
  const int x = object->getPosition().getX();
  const int y = object->getPosition().getY();
  const float vx = object->getXVelocity();
  const float vy = object->getYVelocity();
  auto known = tracks.find(object);
  bool fresh =
      known == tracks.end() || known->second.kind != kind || known->second.letter != letter;
  if (!fresh) {
    const Track& before = known->second;
    fresh = std::abs(before.x - x) > 6 || std::abs(before.y - y) > 6;
  }
  // Only the bosses let homing letters go, and only those fly at the homing speed.
  const bool homing = kind == Kind::HOSTILE && (level == SKULL_LEVEL || level == FINAL_LEVEL) &&
                      std::fabs(std::hypot(vx, vy) - HOMING_SPEED) < 0.002f;
  if (fresh) {
    Track track;
    track.kind = kind;
    track.letter = letter;
    track.x = x;
    track.y = y;
    track.vx = vx;
    track.vy = vy;
    track.fractionX = freshFractions(vx);
    track.fractionY = freshFractions(vy);
    track.blocking = object->getSolidness() == SOLID_BLOCKING;
    track.catchable = object->getSolidness() != NOT_SOLID;
    track.aimedAt = homing ? frame : -1;
    track.seen = true;
    tracks[object] = track;
    return;
  }

  Track& track = known->second;
  // The move just made used the velocity seen now; only a bounce reversed it afterwards.
  const auto check = [](std::vector<float>& fractions, float before, float now, int moved) {
    const bool bounced = before != 0 && now == -before;
    std::vector<float> kept;
    for (float fraction : fractions) {
      float next = fraction;
      const int cells = velocityStep(now, next);
      if (bounced || cells == moved) {
        kept.push_back(next);
      }
    }
    dedupe(kept);
    fractions = kept.empty() ? anyFraction() : kept;
  };
  check(track.fractionX, track.vx, vx, x - track.x);
  check(track.fractionY, track.vy, vy, y - track.y);
  if (homing && (track.aimedAt < 0 || vx != track.vx || vy != track.vy)) {
    track.aimedAt = frame;
  }
  if (!homing) {
    track.aimedAt = -1;
  }
  track.x = x;
  track.y = y;
  track.vx = vx;
  track.vy = vy;
  track.catchable = object->getSolidness() != NOT_SOLID;
  track.seen = true;
}

Player::Key Player::decide() {
  Key none;
  if (level == 1) {
    return worldLevel == 1 ? atStartScreen() : none;
  }
  if (!heroThere || !heroSolid || levelChanging || worldLevel != level) {
    return none;
  }
  if (quitting) {
    return none;
  }
  Key quit;
  quit.ch = 'q';
  if (options.giveUpAfterCheckpointTwo && !gaveUpOnPurpose && level == BOUNCING_LEVEL &&
      checkpoint >= 2 && frame - levelEntered >= PLANNED_GIVE_UP_AFTER) {
    gaveUpOnPurpose = true;
    quitting = true;
    outcome.giveUps++;
    return quit;
  }

  const bool bossLevel = level == SKULL_LEVEL || level == FINAL_LEVEL;
  if (!bossLevel) {
    if (captured != target && !captured.empty()) {
      // A letter the word needs that nothing on the screen can give: no such friendly letter
      // that can be caught, and no wildcard.
      bool missing = false;
      for (size_t i = 0; i < target.size() && i < captured.size(); i++) {
        if (captured[i] != ' ') {
          continue;
        }
        bool present = false;
        for (const auto& entry : tracks) {
          const Track& track = entry.second;
          if ((track.kind == Kind::FRIENDLY && track.letter == target[i] && wants(track)) ||
              track.kind == Kind::WILDCARD) {
            present = true;
          }
        }
        missing = missing || !present;
      }
      // Waiting for a wildcard from the spawner takes far longer than playing the level anew.
      missingFor = missing ? missingFor + 1 : 0;
      const bool stuck = frame - lastProgress > PATIENCE;
      if (missingFor > 3 || stuck) {
        outcome.lastSeen +=
            "seed " + std::to_string(options.seed) + ": gave up level " + std::to_string(level) +
            " at frame " + std::to_string(frame) +
            (stuck ? ", no progress for a long time" : ", a needed letter is missing") +
            ", word '" + captured + "' of '" + target + "'\n";
        quitting = true;
        outcome.giveUps++;
        outcome.losses[level]++;
        return quit;
      }
    }
  }
  Key key;
  key.move = plan();
  return key;
}

Player::Key Player::atStartScreen() {
  Key key;
  // The best checkpoint reached, or a new game.
  key.ch = checkpoint > 0 ? static_cast<char>('0' + checkpoint) : 'p';
  startKey = key.ch;
  return key;
}

Cells Player::underHero(const Cells& cells) const {
  const int left = heroBox.getCorner().getX();
  const int top = heroBox.getCorner().getY();
  const int width = std::max(1, heroBox.getHorizontal());
  const int height = std::max(1, heroBox.getVertical());
  if (left == 0 && top == 0 && width == 1 && height == 1) {
    return cells;
  }
  Cells under;
  for (int oy = top; oy < top + height; oy++) {
    for (int ox = left; ox < left + width; ox++) {
      under |= cells.shifted(oy * WIDTH + ox);
    }
  }
  return under;
}

bool Player::wants(const Track& track) const {
  if (track.kind == Kind::HOSTILE) {
    return false;
  }
  const bool bossLevel = level == SKULL_LEVEL || level == FINAL_LEVEL;
  if (track.kind == Kind::SHIELD) {
    // Worth a short detour while unshielded.
    return !shielded && std::abs(track.x - heroX) + std::abs(track.y - heroY) <= 24;
  }
  if (track.kind == Kind::WILDCARD) {
    return bossLevel || captured != target;
  }
  // Letters pass through one another: a friendly letter with a hostile one standing on it
  // cannot be caught without the hit.
  if (!track.catchable || (!shielded && marked(still, track.x, track.y))) {
    return false;
  }
  if (bossLevel) {
    return true;
  }
  for (size_t i = 0; i < target.size() && i < captured.size(); i++) {
    if (captured[i] == ' ' && target[i] == track.letter) {
      return true;
    }
  }
  return false;
}

void Player::pathOf(const Track& track, bool vanishes, std::array<Cells, HORIZON + 1>& into,
                    int spread, bool roomy) const {
  const int period = static_cast<int>(GameManager::getInstance().getFrameTime() * 1.5);
  const bool homing = track.aimedAt >= 0 && period > 0;
  for (float fractionX : sample(track.fractionX, 6)) {
    for (float fractionY : sample(track.fractionY, 6)) {
      Path path{track.x, track.y, track.vx, track.vy, fractionX, fractionY, false};
      // A homing letter turns on its next turning frame towards where the hero is then, which
      // is not known yet: it is taken to be where the hero is now. Round the turn the letter
      // can go anywhere near, so the hero gives it room then, and a little at other times.
      int turn = FAR;
      int turned = -FAR;
      if (homing) {
        turn = track.aimedAt + period - frame;
        while (turn < 1) {
          turn += period;
        }
      }
      for (int t = 0; t <= HORIZON && !path.gone; t++) {
        if (t > 0) {
          if (t == turn) {
            const float dx = static_cast<float>(heroX - path.x);
            const float dy = static_cast<float>(heroY - path.y);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 0) {
              path.vx = dx / d * HOMING_SPEED;
              path.vy = dy / d * HOMING_SPEED;
            }
            turned = turn;
            turn += period;
          }
          advance(path, screen, vanishes);
          if (path.gone) {
            break;
          }
        }
        int room = 0;
        if (homing) {
          const bool turning = std::abs(t - turn) <= 1 || std::abs(t - turned) <= 1;
          room = roomy ? (turning ? 3 : 1) : (turning ? 1 : 0);
        }
        const int reach = spread + room;
        for (int dy = -reach; dy <= reach; dy++) {
          for (int dx = -reach; dx <= reach; dx++) {
            mark(into[static_cast<size_t>(t)], path.x + dx, path.y + dy);
          }
        }
      }
    }
  }
}

void Player::predict(std::array<Cells, HORIZON + 1>& hostile,
                     std::array<Cells, HORIZON + 1>& wanted, bool roomy) const {
  const bool bossLevel = level == SKULL_LEVEL || level == FINAL_LEVEL;
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (track.kind == Kind::HOSTILE) {
      // Boss letters vanish at the edge; the levels' moving letters bounce.
      pathOf(track, bossLevel, hostile, 0, roomy);
    } else if (wants(track)) {
      // The shield powerup is three cells wide and high.
      pathOf(track, true, wanted, track.kind == Kind::SHIELD ? 1 : 0, false);
    }
  }
}

// How many moves the hero needs, cell by cell, to reach a wanted thing (or, in a boss level
// with nothing to catch, its waiting place), going round what is blocked.
std::vector<int> Player::distances(const Cells& blocked, const Cells& wantedNow) {
  std::vector<int> distance(static_cast<size_t>(WIDTH * HEIGHT), FAR);
  std::vector<int> queue;
  const auto seed = [&](int x, int y) {
    if (x < 1 || x >= screen.right || y < 4 || y >= screen.bottom) {
      return;
    }
    const size_t at = static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x);
    if (distance[at] != 0) {
      distance[at] = 0;
      queue.push_back(y * WIDTH + x);
    }
  };
  // Hero positions whose box takes in a wanted cell.
  const int left = heroBox.getCorner().getX();
  const int top = heroBox.getCorner().getY();
  const int width = std::max(1, heroBox.getHorizontal());
  const int height = std::max(1, heroBox.getVertical());
  const auto seedCell = [&](int x, int y) {
    for (int oy = top; oy < top + height; oy++) {
      for (int ox = left; ox < left + width; ox++) {
        seed(x - ox, y - oy);
      }
    }
  };
  for (int y = 0; y < HEIGHT; y++) {
    for (int x = 0; x < WIDTH; x++) {
      if (marked(wantedNow, x, y)) {
        seedCell(x, y);
      }
    }
  }
  // Moving things are met on their way: every cell of the course that the hero can reach no
  // later than they do.
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (!wants(track) || (track.vx == 0 && track.vy == 0)) {
      continue;
    }
    for (int k = 0; k < 400; k++) {
      const int x = track.x + static_cast<int>(std::lround(track.vx * static_cast<float>(k)));
      const int y = track.y + static_cast<int>(std::lround(track.vy * static_cast<float>(k)));
      if (x < 0 || x > screen.columns || y < 0 || y > screen.rows) {
        break;
      }
      if (std::abs(x - heroX) + std::abs(y - heroY) <= k) {
        seedCell(x, y);
      }
    }
  }
  if (queue.empty() && (level == SKULL_LEVEL || level == FINAL_LEVEL) && bossThere) {
    // Nothing to catch: wait well away from the boss, off the row its letters fly along,
    // where the next friendly letter can be met.
    int homeY = level == SKULL_LEVEL ? bossY + 2 : bossY;
    if (level == FINAL_LEVEL && bossSprite == "finalboss3") {
      homeY = bossY - 6;  // outside the laser rows, which frame the boss's row 3 above and below
    }
    if (homeY >= screen.bottom) {
      homeY = bossY - 2;
    }
    homeY = std::max(4, std::min(screen.bottom - 1, homeY));
    seed(22, homeY);
  }
  for (size_t head = 0; head < queue.size(); head++) {
    const int x = queue[head] % WIDTH;
    const int y = queue[head] / WIDTH;
    const int here = distance[static_cast<size_t>(queue[head])];
    for (int move = UP; move < MOVES; move++) {
      const int nx = x + MOVE_X[move];
      const int ny = y + MOVE_Y[move];
      if (nx < 1 || nx >= screen.right || ny < 4 || ny >= screen.bottom) {
        continue;
      }
      const size_t at = static_cast<size_t>(ny) * WIDTH + static_cast<size_t>(nx);
      if (distance[at] <= here + 1 || marked(blocked, nx, ny)) {
        continue;
      }
      distance[at] = here + 1;
      queue.push_back(ny * WIDTH + nx);
    }
  }
  return distance;
}

Move Player::plan() {
  std::array<Cells, HORIZON + 1> hostile;
  std::array<Cells, HORIZON + 1> wanted;
  predict(hostile, wanted, true);

  // Cells the hero never enters: the boss and the columns where its letters appear.
  Cells forbidden;
  if (bossThere) {
    const int left = bossX + bossBox.getCorner().getX() - 1;
    const int top = bossY + bossBox.getCorner().getY() - 1;
    for (int y = top; y <= top + bossBox.getVertical() + 1; y++) {
      for (int x = left; x <= left + bossBox.getHorizontal() + 1; x++) {
        mark(forbidden, x, y);
      }
    }
    const int firing = level == SKULL_LEVEL ? SKULL_FIRING_COLUMN - SKULL_KEEP_OFF
                                            : bossX - FINAL_FIRING_OFFSET - FINAL_KEEP_OFF;
    for (int y = 0; y < HEIGHT; y++) {
      for (int x = firing; x < WIDTH; x++) {
        mark(forbidden, x, y);
      }
    }
  }
  // Friendly letters that stop the hero, and those of them it has no use for.
  Cells stopping;
  Cells useless;
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (track.kind == Kind::FRIENDLY && track.blocking) {
      mark(stopping, track.x, track.y);
      if (!wants(track)) {
        mark(useless, track.x, track.y);
      }
    }
  }
  const std::vector<int> distance =
      distances(underHero(forbidden | hostile[0] | hostile[1] | useless), wanted[0]);

  // From here on every set holds the hero positions that touch its cells.
  for (size_t t = 0; t <= HORIZON; t++) {
    hostile[t] = underHero(hostile[t]);
    wanted[t] = underHero(wanted[t]);
  }
  forbidden = underHero(forbidden);
  stopping = underHero(stopping);
  // Far from every hostile letter nothing can happen soon, and a short look ahead will do.
  int nearest = FAR;
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (track.kind == Kind::HOSTILE) {
      nearest = std::min(nearest, std::max(std::abs(track.x - heroX), std::abs(track.y - heroY)));
    }
  }
  const int horizon = std::max(5, std::min(HORIZON, HORIZON - (std::min(nearest, 100) - 24) / 2));
  Choice choice = search(hostile, wanted, forbidden, stopping, distance, horizon);
  if (choice.depth < horizon) {
    // No way through with room to spare around homing letters: plan against the letters'
    // courses alone.
    std::array<Cells, HORIZON + 1> lenient;
    std::array<Cells, HORIZON + 1> unused;
    predict(lenient, unused, false);
    for (Cells& cells : lenient) {
      cells = underHero(cells);
    }
    const Choice tight = search(lenient, wanted, forbidden, stopping, distance, horizon);
    if (tight.depth > choice.depth) {
      choice = tight;
    }
  }
  return choice.move;
}

Player::Choice Player::search(const std::array<Cells, HORIZON + 1>& hostile,
                              const std::array<Cells, HORIZON + 1>& wanted, const Cells& forbidden,
                              const Cells& stopping, const std::vector<int>& distance,
                              int horizon) {
  // Frame by frame, every position the hero can be in without being hit. Each remembers the
  // first move of the way that found it, whether and when that way caught something wanted,
  // and the positions it leads to.
  const Move order[MOVES] = {UP, DOWN, LEFT, RIGHT, STAY};
  const int step[MOVES] = {0, -WIDTH, WIDTH, -1, 1};
  const int most = (HORIZON + 1) * CELLS;
  if (static_cast<int>(nodes.size()) < most) {
    nodes.resize(static_cast<size_t>(most));
    stamp.assign(static_cast<size_t>(CELLS), -1);
    where.assign(static_cast<size_t>(CELLS), 0);
  }
  // Stamps from an earlier search must not count as this one's.
  std::fill(stamp.begin(), stamp.end(), -1);
  Node* all = nodes.data();
  int* stamps = stamp.data();
  int* places = where.data();
  int count = 0;
  int start[HORIZON + 2] = {};
  start[0] = 0;
  all[count++] = {heroX, heroY, STAY, FAR, 0, {}, 0};
  start[1] = count;
  for (int t = 0; t < horizon; t++) {
    const Cells& now = hostile[static_cast<size_t>(t)];
    const Cells& after = hostile[static_cast<size_t>(t) + 1];
    const Cells& wantedNow = wanted[static_cast<size_t>(t)];
    const Cells& wantedAfter = wanted[static_cast<size_t>(t) + 1];
    for (int i = start[t]; i < start[t + 1]; i++) {
      Node& from = all[i];
      const int here = from.y * WIDTH + from.x;
      for (Move move : order) {
        const int x = from.x + MOVE_X[move];
        const int y = from.y + MOVE_Y[move];
        if (x < 1 || x >= screen.right || y < 4 || y >= screen.bottom) {
          continue;
        }
        // Walking into a cell touches what is there now; letters moving in touch it later.
        int cell = here + step[move];
        if (now.has(cell) || forbidden.has(cell)) {
          continue;
        }
        bool caught = move != STAY && wantedNow.has(cell);
        if (move != STAY && stopping.has(cell)) {
          cell = here;
        }
        if (after.has(cell) || forbidden.has(cell)) {
          continue;
        }
        caught = caught || wantedAfter.has(cell);
        const int caughtAt = from.caughtAt < FAR ? from.caughtAt : (caught ? t + 1 : FAR);
        const Move first = t == 0 ? move : from.first;
        int index;
        if (stamps[cell] == t + 1) {
          index = places[cell];
          Node& known = all[index];
          if (caughtAt < known.caughtAt) {
            known.caughtAt = caughtAt;
            known.first = first;
          }
        } else {
          stamps[cell] = t + 1;
          index = count++;
          places[cell] = index;
          all[index] = {cell % WIDTH, cell / WIDTH, first, caughtAt, t + 1, {}, 0};
        }
        from.next[from.nextCount++] = index;
      }
    }
    start[t + 2] = count;
  }
  // How deep each position's best way on goes. A catch that finishes the word or the boss
  // makes the hero untouchable, so nothing after it matters.
  const bool finishing = finishingCatch();
  for (int i = start[horizon]; i < start[horizon + 1]; i++) {
    all[i].reach = horizon;
  }
  for (int t = horizon - 1; t >= 0; t--) {
    for (int i = start[t]; i < start[t + 1]; i++) {
      Node& node = all[i];
      node.reach = t;
      if (finishing && node.caughtAt < FAR) {
        node.reach = horizon;
      }
      for (int k = 0; k < node.nextCount; k++) {
        node.reach = std::max(node.reach, all[node.next[k]].reach);
      }
    }
  }

  // The first move: the one whose way gets deepest unhit, then catches soonest, then comes
  // closest soonest to what is wanted while keeping clear of letters.
  struct Worth {
    int depth = -1;
    int caughtAt = FAR;
    long estimate = static_cast<long>(FAR) * 64;
  };
  std::array<Worth, MOVES> worth;
  for (int i = start[1]; i < start[2]; i++) {
    Worth& w = worth[static_cast<size_t>(all[i].first)];
    w.depth = std::max(w.depth, all[i].reach);
  }
  int bestDepth = -1;
  for (const Worth& w : worth) {
    bestDepth = std::max(bestDepth, w.depth);
  }
  Choice choice;
  choice.depth = std::max(bestDepth, 0);
  if (bestDepth < 0) {
    return choice;  // every move is hit
  }
  const int* distanceAt = distance.data();
  for (int t = 1; t <= horizon; t++) {
    const Cells& at = hostile[static_cast<size_t>(t)];
    for (int i = start[t]; i < start[t + 1]; i++) {
      const Node& node = all[i];
      Worth& w = worth[static_cast<size_t>(node.first)];
      if (w.depth != bestDepth || node.reach != bestDepth) {
        continue;
      }
      w.caughtAt = std::min(w.caughtAt, node.caughtAt);
      const int d = distanceAt[node.y * WIDTH + node.x];
      long estimate = static_cast<long>(std::min(FAR, t + d)) * 64;
      if (estimate > w.estimate) {
        continue;
      }
      for (int dy = -2; dy <= 2; dy++) {
        for (int dx = -2; dx <= 2; dx++) {
          if (marked(at, node.x + dx, node.y + dy)) {
            estimate += std::abs(dx) <= 1 && std::abs(dy) <= 1 ? 8 : 2;
          }
        }
      }
      w.estimate = std::min(w.estimate, estimate);
    }
  }
  bool any = false;
  for (Move move : order) {
    const Worth& w = worth[static_cast<size_t>(move)];
    if (w.depth != bestDepth) {
      continue;
    }
    const Worth& b = worth[static_cast<size_t>(choice.move)];
    if (!any || w.caughtAt < b.caughtAt || (w.caughtAt == b.caughtAt && w.estimate < b.estimate)) {
      choice.move = move;
      any = true;
    }
  }
  return choice;
}

bool Player::finishingCatch() const {
  if (level == SKULL_LEVEL) {
    return bossSprite == "skull3";
  }
  if (level == FINAL_LEVEL) {
    return bossSprite == "finalboss3";
  }
  int open = 0;
  for (char c : captured) {
    open += c == ' ' ? 1 : 0;
  }
  return open == 1;
}

void Player::press(const Key& key) {
  if (key.ch != 0) {
    terminal.typeChar(key.ch);
    return;
  }
  switch (key.move) {
    case UP:
      terminal.typeKey(VTERM_KEY_UP);
      break;
    case DOWN:
      terminal.typeKey(VTERM_KEY_DOWN);
      break;
    case LEFT:
      terminal.typeKey(VTERM_KEY_LEFT);
      break;
    case RIGHT:
      terminal.typeKey(VTERM_KEY_RIGHT);
      break;
    default:
      break;
  }
}

std::string Player::describeNearby() const {
  std::string text;
  char item[96];
  for (const auto& entry : tracks) {
    const Track& track = entry.second;
    if (std::abs(track.x - heroX) > 5 || std::abs(track.y - heroY) > 5) {
      continue;
    }
    const char* kind = track.kind == Kind::HOSTILE    ? "hostile"
                       : track.kind == Kind::FRIENDLY ? "letter"
                                                      : "powerup";
    std::snprintf(item, sizeof item, " %s %c (%d,%d) v(%.3f,%.3f)%s", kind, track.letter, track.x,
                  track.y, static_cast<double>(track.vx), static_cast<double>(track.vy),
                  track.aimedAt >= 0 ? " homing" : "");
    text += item;
  }
  return text;
}

void Player::remember(const Key& key) {
  if (level < 2 || !heroThere) {
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "frame %d level %d hero (%d,%d)%s word '%s' key %s", frame,
                level, heroX, heroY, shielded ? " shielded" : "", captured.c_str(),
                key.ch != 0 ? std::string(1, key.ch).c_str() : MOVE_NAME[key.move]);
  history.push_back(line + describeNearby());
  while (history.size() > static_cast<size_t>(HISTORY)) {
    history.pop_front();
  }
}

void Player::noteLoss() {
  lossNoted = true;
  if (quitting) {
    return;  // given up with q, already counted
  }
  outcome.losses[level]++;
  terminal.sync();
  // Only the last loss is kept: a game that keeps losing would otherwise report every one.
  outcome.lastSeen = "seed " + std::to_string(options.seed) + ": lost level " +
                     std::to_string(level) + " at frame " + std::to_string(frame) + "\n";
  for (const std::string& line : history) {
    outcome.lastSeen += line + "\n";
  }
  outcome.lastSeen += "screen:\n" + terminal.dump();
}

}  // namespace

AutopilotOutcome playWithAutopilot(Terminal& terminal, const AutopilotOptions& options) {
  Player player(terminal, options);
  return player.play();
}
