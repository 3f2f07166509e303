/*
 * Helpers for boss contact tests: one makes the object that touches the boss, the other checks the
 * level change screen by its sprite's label.
 */
#include "tests/support/BossFights.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Position.h"
#include "engine/Sprite.h"
#include "gameplay/Character.h"
#include "gameplay/EvilCharacter.h"
#include "tests/support/StandIns.h"
#include "tests/support/WorldQueries.h"

Object* toucherOf(const std::string& type) {
  if (type == "Character") {
    return new Character();
  }
  if (type == "EvilCharacter") {
    return new EvilCharacter(0, true);
  }
  return thingAt(type, Position(0, 0));
}

void expectOneScreen(const std::string& label) {
  const std::vector<Object*> screens = objectsOf("LevelChange");
  // The ASSERT checks return early, so screens[0] is not read from an empty list.
  ASSERT_EQ(screens.size(), 1U);
  ASSERT_NE(screens[0]->getSprite(), nullptr);
  EXPECT_EQ(screens[0]->getSprite()->getLabel(), label);
}
