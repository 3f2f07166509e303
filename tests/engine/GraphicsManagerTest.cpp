#include "engine/GraphicsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/ViewObject.h"
#include "engine/WorldManager.h"
#include "tests/support/Scenario.h"

namespace {

GraphicsManager& graphics() {
  return GraphicsManager::getInstance();
}

void show(Terminal& terminal) {
  graphics().swapBuffers();
  terminal.sync();
}

Sprite* picture(int width, int height, const std::string& cells, int color = COLOR_DEFAULT) {
  Sprite* sprite = new Sprite(1);
  sprite->setWidth(width);
  sprite->setHeight(height);
  sprite->setColor(color);
  sprite->addFrame(Frame(width, height, cells));
  return sprite;
}

}  // namespace

TEST(GraphicsManager, StringsAreJustifiedColouredAndBold) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(graphics().getHorizontal(), 80);
    EXPECT_EQ(graphics().getVertical(), 24);
    EXPECT_EQ(graphics().drawString(Position(10, 2), "abc", CENTER_JUSTIFIED, 1), 0);
    graphics().drawString(Position(10, 3), "abcd", CENTER_JUSTIFIED, 2);
    graphics().drawString(Position(10, 4), "abc", RIGHT_JUSTIFIED, 3);
    graphics().drawString(Position(10, 5), "abc", LEFT_JUSTIFIED, 6);
    EXPECT_EQ(graphics().drawString(Position(10, 6), "", CENTER_JUSTIFIED, 1), 0);
    graphics().drawString(Position(2, 7), "x\ty\x01z\xc3", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(2).substr(8, 5), " abc ");   // columns 9 to 11
    EXPECT_EQ(terminal.row(3).substr(7, 6), " abcd ");  // columns 8 to 11
    EXPECT_EQ(terminal.row(4).substr(6, 5), " abc ");   // columns 7 to 9
    EXPECT_EQ(terminal.row(5).substr(9, 5), " abc ");   // columns 10 to 12
    EXPECT_EQ(terminal.row(6), std::string(80, ' '));
    // Control and non-ASCII bytes never move the cursor or spill into neighbours.
    EXPECT_EQ(terminal.row(7).substr(0, 10), "  x?y?z?  ");

    const struct {
      int x;
      int y;
      int color;
    } cells[] = {{9, 2, 1}, {8, 3, 2}, {7, 4, 3}, {10, 5, 6}, {2, 7, 7}};
    for (const auto& c : cells) {
      const Terminal::Cell cell = terminal.cell(c.x, c.y);
      EXPECT_EQ(cell.color, c.color) << c.x << "," << c.y;
      EXPECT_TRUE(cell.bold) << c.x << "," << c.y;
    }
  });
}

TEST(GraphicsManager, CellsOffTheScreenAreSkipped) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(graphics().drawCh(Position(-1, 0), 'L', 7), 0);
    EXPECT_EQ(graphics().drawCh(Position(0, 24), 'B', 7), 0);
    EXPECT_EQ(graphics().drawCh(Position(80, 3), 'R', 7), 0);
    graphics().drawCh(Position(79, 23), 'C', 5);  // the last cell still takes a character
    // A frame partly off the left edge keeps its remaining columns.
    graphics().drawFrame(Position(-2, 10), Frame(4, 1, "abcd"), false, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(0), std::string(80, ' '));
    EXPECT_EQ(terminal.row(3), std::string(80, ' '));
    EXPECT_EQ(terminal.cell(79, 23).ch, 'C');
    EXPECT_EQ(terminal.cell(79, 23).color, 5);
    EXPECT_EQ(terminal.row(10).substr(0, 3), "cd ");
  });
}

TEST(GraphicsManager, FramesArePlacedFromTheCornerOrTheCentre) {
  runScenario([](Terminal& terminal) {
    startGame();
    EXPECT_EQ(graphics().drawFrame(Position(5, 5), Frame(), false, 7), -1);
    EXPECT_EQ(graphics().drawFrame(Position(3, 2), Frame(3, 2, "ab cde"), false, 4), 0);
    graphics().drawFrame(Position(10, 5), Frame(3, 2, "123456"), true, 7);
    graphics().drawFrame(Position(20, 5), Frame(4, 3, "wxyzWXYZ0123"), true, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(2).substr(2, 5), " ab  ");  // the top-left cell lands at (3, 2)
    EXPECT_EQ(terminal.row(3).substr(2, 5), " cde ");
    EXPECT_EQ(terminal.cell(3, 2).color, 4);
    EXPECT_EQ(terminal.row(4).substr(8, 5), " 123 ");  // columns 9 to 11 of rows 4 and 5
    EXPECT_EQ(terminal.row(5).substr(8, 5), " 456 ");
    EXPECT_EQ(terminal.row(4).substr(17, 6), " wxyz ");  // columns 18 to 21
    EXPECT_EQ(terminal.row(6).substr(17, 6), " 0123 ");
  });
}

TEST(GraphicsManager, SwapShowsTheFrameAndClearsTheBuffer) {
  runScenario([](Terminal& terminal) {
    startGame();
    graphics().drawString(Position(0, 0), "first", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(0).substr(0, 6), "first ");
    graphics().drawString(Position(0, 1), "second", LEFT_JUSTIFIED, 7);
    show(terminal);
    EXPECT_EQ(terminal.row(0), std::string(80, ' '));  // not drawn again: gone
    EXPECT_EQ(terminal.row(1).substr(0, 7), "second ");
  });
}

TEST(GraphicsManager, WorldDrawsByAltitudeAndCullsToTheView) {
  runScenario([](Terminal& terminal) {
    startGame();
    Object* back = new Object;
    back->setSprite(picture(3, 1, "bbb", 4));
    back->setPosition(Position(10, 4));
    back->setAltitude(4);
    Object* front = new Object;
    front->setSprite(picture(1, 1, "F", 1));
    front->setPosition(Position(10, 4));
    Object* middle = new Object;
    middle->setSprite(picture(3, 1, "mmm", 2));
    middle->setPosition(Position(11, 4));
    middle->setAltitude(2);
    // Blanks are drawn too: the middle object's left cell covers the back one's.
    // The view covers columns 0 to 78 and rows 0 to 22: these two are outside it.
    Object* edge = new Object;
    edge->setSprite(picture(1, 1, "E"), false);  // zero-size box at column 79
    edge->setPosition(Position(79, 10));
    Object* bottom = new Object;
    bottom->setSprite(picture(1, 1, "G"), false);
    bottom->setPosition(Position(5, 23));
    // A display is drawn wherever it stands.
    ViewObject* display = new ViewObject;
    display->setViewString("Far");
    display->setBorder(false);
    display->setPosition(Position(70, 23));
    WorldManager::getInstance().draw();
    show(terminal);
    EXPECT_EQ(terminal.row(4).substr(8, 6), " bFmm ") << terminal.dump();
    EXPECT_EQ(terminal.cell(10, 4).color, 1);
    EXPECT_EQ(terminal.cell(9, 4).color, 4);
    EXPECT_EQ(terminal.cell(11, 4).color, 2);
    EXPECT_EQ(terminal.cell(79, 10).ch, ' ');
    EXPECT_EQ(terminal.cell(5, 23).ch, ' ');
    EXPECT_EQ(terminal.row(23).substr(67, 7), " Far 0 ") << terminal.dump();
  });
}

TEST(GraphicsManager, ViewMovesThePicture) {
  runScenario([](Terminal& terminal) {
    startGame();
    WorldManager::getInstance().setView(Box(Position(10, 5), 79, 23));
    graphics().drawCh(Position(12, 7), '@', 7);
    graphics().drawCh(Position(5, 5), 'x', 7);  // left of the view
    show(terminal);
    EXPECT_EQ(terminal.cell(2, 2).ch, '@');
    EXPECT_EQ(terminal.row(0), std::string(80, ' '));
  });
}
