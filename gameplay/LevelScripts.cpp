/*
 * Fills the world with the objects a level starts with, through one script for each level from 2
 * to 11. A script holds a LevelBuilder, its own or the one in boxedWordLevel(), which points the
 * scene graph at the level's slot until building ends, so what is made with new in between lands
 * there. Pointers are kept just where an object is moved or set going afterwards, since the world
 * owns what is made. Creation order matters: obstacles come before the letters that must avoid
 * them, and in a seeded game it decides which random draws an object gets.
 */
#include "gameplay/LevelScripts.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/SceneGraph.h"
#include "engine/WorldManager.h"
#include "gameplay/BossFinal.h"
#include "gameplay/BossSkull.h"
#include "gameplay/CapturedString.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "gameplay/Hero.h"
#include "gameplay/PowerupHandler.h"
#include "gameplay/RandomDraw.h"
#include "gameplay/SafeBox.h"
#include "gameplay/Star.h"
#include "gameplay/TargetString.h"

namespace {

// Builds a level's objects into its own slot while the world goes on with the previous one.
class LevelBuilder {
 public:
  // The switch lasts as long as this object lives, so a script must give it a name: an unnamed
  // temporary would die at the end of its own statement and put the previous level back before
  // anything was made.
  LevelBuilder(const Level& level, int before)
      : sceneGraph(WorldManager::getInstance().getSceneGraph()), previous(before) {
    sceneGraph->setLevel(level.number);
  }
  // A copy's destructor would set the previous level as well, possibly while the script is still
  // building.
  LevelBuilder(const LevelBuilder&) = delete;
  LevelBuilder& operator=(const LevelBuilder&) = delete;
  ~LevelBuilder() { sceneGraph->setLevel(previous); }

 private:
  SceneGraph* sceneGraph;
  int previous;
};

// The word's letters, each at a start cell of its own.
void letters(const char* word) {
  // A null word would be read here, so the scripts of levels 6 and 11, whose table rows have no
  // word, do not call this.
  for (const char* letter = word; *letter != '\0'; letter++) {
    new Character(*letter);
  }
}

void randomLetters(int count) {
  for (int i = 0; i < count; i++) {
    new Character;
  }
}

void driftingLetters(int count) {
  for (int i = 0; i < count; i++) {
    new EvilCharacter;
  }
}

// Hostile letters B to Z that stand still and vanish at the screen's edge.
void standingLetters(int count) {
  for (int i = 0; i < count; i++) {
    // drawBelow(25) gives 0 to 24, so the index runs from 1 to 25 and skips 0, the letter A.
    const int index = drawBelow(25) + 1;
    new EvilCharacter(index, true);
  }
}

void words(const char* word) {
  new CapturedString(word);
  new TargetString(word);
}

// Twelve safe boxes in three columns by four rows around the hero's start.
void safeBoxes() {
  const int rows[] = {7, 10, 13, 16};
  for (int x : {7, 4, 10}) {
    for (int y : rows) {
      new SafeBox(Position(x, y));
    }
  }
}

// The hero among the safe boxes, drifting hostile letters, random letters, then the word's
// letters and its displays.
void boxedWordLevel(const Level& level, int previous, int drifting, int scattered) {
  const LevelBuilder build(level, previous);
  new Hero;
  // The boxes must stand before any letter is made. They go on their second step, so they shape
  // the starting layout and nothing later.
  safeBoxes();
  driftingLetters(drifting);
  randomLetters(scattered);
  letters(level.word);
  words(level.word);
}

}  // namespace

void startLevel_2(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  const std::string word = level.word;
  std::vector<Object*> placed;
  for (const char letter : word) {
    placed.push_back(new Character(letter));
  }
  // In a row across the middle of the upper half, seven columns apart.
  for (size_t i = 0; i < placed.size(); i++) {
    // The seven letters of WELCOME stand in columns 18, 25 and so on up to 18 + 7 * 6 = 60.
    placed[i]->setPosition(Position(18 + 7 * static_cast<int>(i), 8));
  }
  words(level.word);
}

void startLevel_3(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  randomLetters(150);
  new Character(true);
  new Character(true);
  words(level.word);
}

void startLevel_4(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  letters(level.word);
  randomLetters(20);
  standingLetters(20);
  words(level.word);
}

void startLevel_5(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  Hero* hero = new Hero;
  hero->setPosition(Position(37, 12));
  // A ring around the hero with its one opening at (35, 12).
  struct Ring {
    int index;
    int x;
    int y;
  };
  // The cells run clockwise from the top left corner of a 5 by 5 square and fill 15 of its 16 edge
  // cells. Indexes 7 and 0, H and A, alternate along it, with the opening where an H would fall.
  const Ring ring[] = {{7, 35, 10}, {0, 36, 10}, {7, 37, 10}, {0, 38, 10}, {7, 39, 10},
                       {0, 39, 11}, {7, 39, 12}, {0, 39, 13}, {7, 39, 14}, {0, 38, 14},
                       {7, 37, 14}, {0, 36, 14}, {7, 35, 14}, {0, 35, 13}, {0, 35, 11}};
  Object* made[sizeof ring / sizeof ring[0]];
  int count = 0;
  for (const Ring& letter : ring) {
    made[count++] = new EvilCharacter(letter.index, true);
  }
  for (int i = 0; i < count; i++) {
    made[i]->setPosition(Position(ring[i].x, ring[i].y));
  }
  // Hero and ring are already in their final places when the word's letters are made.
  letters(level.word);
  words(level.word);
}

// This level's word is null in the table, so neither letters() nor words() may be called here.
void startLevel_6(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  new PowerupHandler;
  new BossSkull;
}

void startLevel_7(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  // Bouncing letters, three pairs leaving a shared cell on crossing paths.
  struct Bouncer {
    int index;
    int x;
    int y;
    float xVelocity;
    float yVelocity;
  };
  // Each row has exactly one velocity other than 0. A vertical -0.5 is one row up every two steps,
  // a horizontal -1.5 three columns left every two steps.
  const Bouncer bouncers[] = {
      {7, 15, 15, 0, -0.5f},  {5, 30, 9, 0, 0.5f},  {15, 45, 23, 0, -0.4f}, {19, 60, 15, 0, 0.5f},
      {24, 15, 15, -0.7f, 0}, {1, 30, 9, 0.7f, 0},  {4, 45, 23, -1.0f, 0},  {22, 60, 5, 0.7f, 0},
      {11, 49, 20, -1.5f, 0}, {0, 10, 10, 0, 0.7f},
  };
  Object* made[sizeof bouncers / sizeof bouncers[0]];
  int count = 0;
  for (const Bouncer& bouncer : bouncers) {
    made[count++] = new EvilCharacter(bouncer.index, false);
  }
  for (int i = 0; i < count; i++) {
    made[i]->setPosition(Position(bouncers[i].x, bouncers[i].y));
    // One axis is set per bouncer, so a row given both velocities would lose its vertical one.
    if (bouncers[i].xVelocity != 0) {
      made[i]->setXVelocity(bouncers[i].xVelocity);
    } else {
      made[i]->setYVelocity(bouncers[i].yVelocity);
    }
  }
  // The letters of BOUNCE at fixed cells. They are spelled out here and not taken from level.word,
  // so a new word in the table needs new entries here too.
  const struct {
    char letter;
    int x;
    int y;
  } placed[] = {{'B', 13, 4},  {'O', 36, 6},  {'U', 59, 7},
                {'N', 17, 15}, {'C', 33, 17}, {'E', 63, 16}};
  Object* letterObjects[sizeof placed / sizeof placed[0]];
  // The counter still holds 10 from the bouncers; without this reset the six-entry array would be
  // written past its end.
  count = 0;
  for (const auto& letter : placed) {
    letterObjects[count++] = new Character(letter.letter);
  }
  for (int i = 0; i < count; i++) {
    letterObjects[i]->setPosition(Position(placed[i].x, placed[i].y));
  }
  words(level.word);
}

void startLevel_8(const Level& level, int previous) {
  boxedWordLevel(level, previous, 10, 20);
}

void startLevel_9(const Level& level, int previous) {
  boxedWordLevel(level, previous, 8, 100);
}

void startLevel_10(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  safeBoxes();
  standingLetters(20);
  driftingLetters(20);
  words(level.word);
  letters(level.word);
  new PowerupHandler;
}

void startLevel_11(const Level& level, int previous) {
  const LevelBuilder build(level, previous);
  new Hero;
  // The default constructor makes wrapping stars, which come back after leaving the screen until
  // removeHyper() is called on them.
  for (int i = 0; i < 50; i++) {
    new Star;
  }
  new BossFinal;
}
