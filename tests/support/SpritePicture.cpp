/*
 * Compares the frame an object last showed with the synced screen, stopping at the first wrong
 * character but carrying on past wrong colours. The object must not be drawn again beforehand, as
 * the frame is worked out from its current animation counters.
 */
#include "tests/support/SpritePicture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Frame.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
void expectPicture(Terminal& terminal, const Object* object, const char* label) {
  Sprite* sprite = object->getSprite();
  ASSERT_NE(sprite, nullptr) << label;
  ASSERT_EQ(sprite->getLabel(), label);
  // A draw that showed a frame for the last time has already moved on to the next.
  const int frames = sprite->getFrameCount();
  // Adding `frames` before the modulo keeps the step back from going negative: with 4 frames and
  // index 0 it gives 3, the last frame.
  const int index = object->getSpriteSlowdownCount() == 0
                        ? (object->getSpriteIndex() + frames - 1) % frames
                        : object->getSpriteIndex();
  const Frame frame = sprite->getFrame(index);
  const Position centre = object->getPosition();
  const std::string& cells = frame.getString();
  terminal.sync();
  const int left = centre.getX() - frame.getWidth() / 2;
  const int top = centre.getY() - frame.getHeight() / 2;
  for (int row = 0; row < frame.getHeight(); row++) {
    for (int column = 0; column < frame.getWidth(); column++) {
      const char expected = cells[row * frame.getWidth() + column];
      const Terminal::Cell shown = terminal.cell(left + column, top + row);
      ASSERT_EQ(shown.ch, expected)
          << label << " at (" << left + column << "," << top + row << ")\n"
          << terminal.dump();
      // A blank shows no foreground, so its colour is not compared.
      if (expected != ' ') {
        EXPECT_EQ(shown.color, sprite->getColor()) << label;
      }
    }
  }
}
