/*
 * Checks that a sprite stores frames up to a fixed room and answers each bad index with an empty
 * frame instead of failing. Frames go in through addFrame, which reports 0 or -1, and come back by
 * value from getFrame, so the tests compare text and sizes, not addresses. A shared helper defines
 * what counts as empty: zero width, zero height, no text.
 */
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/Frame.h"

namespace {

void expectEmptyFrame(const Frame& frame) {
  EXPECT_EQ(frame.getWidth(), 0);
  EXPECT_EQ(frame.getHeight(), 0);
  EXPECT_EQ(frame.getString(), "");
}

}  // namespace

TEST(Frame, TheEmptyFrameHasNoSizeAndAPictureFrameKeepsItsRows) {
  expectEmptyFrame(Frame());
  Frame frame(3, 2, "(#)/ \\");
  EXPECT_EQ(frame.getWidth(), 3);
  EXPECT_EQ(frame.getHeight(), 2);
  EXPECT_EQ(frame.getString(), "(#)/ \\");
  frame.setFrame("[#]| |");
  // The text has 6 characters, which fill 3 by 2 as well as 2 by 3; the size setters leave it as
  // it is.
  frame.setWidth(2);
  frame.setHeight(3);
  EXPECT_EQ(frame.getString(), "[#]| |");
  EXPECT_EQ(frame.getWidth(), 2);
  EXPECT_EQ(frame.getHeight(), 3);
}

TEST(Sprite, ANewSpriteIsWhiteUnlabelledAndHoldsNoFrame) {
  const Sprite sprite(4);
  EXPECT_EQ(sprite.getColor(), 7);
  EXPECT_EQ(sprite.getLabel(), "");
  EXPECT_EQ(sprite.getFrameCount(), 0);
  EXPECT_EQ(sprite.getWidth(), 0);
  EXPECT_EQ(sprite.getHeight(), 0);
  expectEmptyFrame(sprite.getFrame(0));
}

TEST(Sprite, TakesOnlyAsManyFramesAsItHasRoomFor) {
  Sprite sprite(3);
  for (const char* picture : {"a", "b", "c"}) {
    EXPECT_EQ(sprite.addFrame(Frame(1, 1, picture)), 0);
  }
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "d")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 3);
  EXPECT_EQ(sprite.getFrame(0).getString(), "a");
  EXPECT_EQ(sprite.getFrame(2).getString(), "c");  // the refused frame overwrote nothing

  // Zero or negative room is accepted by the constructor and behaves as a sprite that is full from
  // the start.
  for (int room : {0, -1, INT_MIN}) {
    SCOPED_TRACE(room);
    Sprite none(room);
    EXPECT_EQ(none.addFrame(Frame(1, 1, "x")), -1);
    EXPECT_EQ(none.getFrameCount(), 0);
  }
}

TEST(Sprite, AnIndexWithoutAFrameGivesTheEmptyFrame) {
  Sprite full(2);
  full.addFrame(Frame(1, 1, "a"));
  full.addFrame(Frame(1, 1, "b"));
  // Room for 5 but one frame: index 1 lies within the room, so the lookup has to be bounded by the
  // frame count.
  Sprite roomy(5);
  roomy.addFrame(Frame(1, 1, "a"));
  const Sprite empty(3);
  struct Case {
    const char* name;
    const Sprite* sprite;
    int index;
  };
  const Case cases[] = {
      {"before the first", &full, -1}, {"the frame count", &full, 2},
      {"far below", &full, INT_MIN},   {"far above", &full, INT_MAX},
      {"room but no frame", &roomy, 1}, {"any index of an empty sprite", &empty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectEmptyFrame(c.sprite->getFrame(c.index));
  }
}

TEST(Sprite, HandsOutCopiesOfItsFramesAndLabel) {
  Sprite sprite(1);
  sprite.setLabel("hero");
  sprite.addFrame(Frame(3, 1, "(#)"));
  Frame frame = sprite.getFrame(0);
  frame.setFrame("xxx");
  frame.setWidth(9);
  std::string label = sprite.getLabel();
  label[0] = 'z';
  EXPECT_EQ(sprite.getFrame(0).getString(), "(#)");
  EXPECT_EQ(sprite.getFrame(0).getWidth(), 3);
  EXPECT_EQ(sprite.getLabel(), "hero");
}
