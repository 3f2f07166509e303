/*
 * Keeps a label and a number composed into one cached string, so that drawing a frame formats
 * nothing. Changes to the label, value or border rebuild that string through composeText, while
 * view events reach it through eventHandler and setValue. Placement is worked out separately, from
 * the view's size and the border flag at the moment setLocation runs.
 */
#include "engine/ViewObject.h"

#include <utility>

#include "engine/EventView.h"
#include "engine/GraphicsManager.h"
#include "engine/WorldManager.h"

// The initialisers are needed although the setters follow: setValue composes the text, which reads
// border before setBorder has run. setBorder comes before setLocation, which picks its row by the
// flag.
ViewObject::ViewObject() : value(0), border(true), color(COLOR_DEFAULT) {
  setSolidness(NOT_SOLID);
  setType("ViewObject");
  setValue(0);
  setBorder(true);
  setLocation(TOP_CENTER);
  setColor(COLOR_DEFAULT);
  setAltitude(0);
  registerInterest(VIEW_EVENT);
}

void ViewObject::setLocation(ViewObjectLocation location) {
  const Box view = WorldManager::getInstance().getView();
  const int h = view.getHorizontal();
  const int v = view.getVertical();
  const int top = border ? 1 : 0;
  const int bottom = border ? v - 1 : v;
  switch (location) {
    case TOP_LEFT:
      setPosition(Position(h / 6, top));
      break;
    // Multiplying before dividing keeps the fraction: a view 80 wide gives columns 13, 40 and 66.
    case TOP_CENTER:
      setPosition(Position(3 * h / 6, top));
      break;
    case TOP_RIGHT:
      setPosition(Position(5 * h / 6, top));
      break;
    case BOTTOM_LEFT:
      setPosition(Position(h / 6, bottom));
      break;
    case BOTTOM_CENTER:
      setPosition(Position(3 * h / 6, bottom));
      break;
    case BOTTOM_RIGHT:
      setPosition(Position(5 * h / 6, bottom));
      break;
  }
}

void ViewObject::setValue(int newValue) {
  value = newValue;
  composeText();
}

int ViewObject::getValue() const {
  return value;
}

// Recomposes the text but does not move the display; call setLocation again to get the row that
// suits the new flag.
void ViewObject::setBorder(bool newBorder) {
  border = newBorder;
  composeText();
}

bool ViewObject::getBorder() const {
  return border;
}

void ViewObject::setColor(int newColor) {
  color = newColor;
}

int ViewObject::getColor() const {
  return color;
}

void ViewObject::setViewString(std::string newViewString) {
  viewString = std::move(newViewString);
  composeText();
}

std::string ViewObject::getViewString() const {
  return viewString;
}

int ViewObject::eventHandler(Event* event) {
  if (event->getTypeId() != VIEW_EVENT_ID) {
    return 0;
  }
  const EventView* view = static_cast<const EventView*>(event);
  if (view->getTag() != viewString) {
    return 0;
  }
  // With value 10, an event carrying 5 gives 15 as a delta and 5 otherwise.
  setValue(view->getDelta() ? value + view->getValue() : view->getValue());
  return 1;
}

void ViewObject::composeText() {
  const std::string number = intToString(value);
  text = border ? " " + viewString + " " + number + " " : viewString + " " + number;
}

void ViewObject::draw() {
  drawText(text);
}

void ViewObject::drawText(const std::string& shown) const {
  const Position at = getPosition();
  GraphicsManager& graphics = GraphicsManager::getInstance();
  graphics.drawString(at, shown, CENTER_JUSTIFIED, color);
  if (!border) {
    return;
  }
  const int half = static_cast<int>(shown.size()) / 2;
  // Comparing lengths is enough, since the content is always dashes.
  if (dashes.size() != shown.size()) {
    dashes.assign(shown.size(), '-');
  }
  graphics.drawString(Position(at.getX(), at.getY() - 1), dashes, CENTER_JUSTIFIED, color);
  graphics.drawString(Position(at.getX(), at.getY() + 1), dashes, CENTER_JUSTIFIED, color);
  // For nine characters at column 40, half is 4 and the bars stand at 35 and 45, with nine cells
  // between.
  graphics.drawCh(Position(at.getX() - half - 1, at.getY()), '|', color);
  graphics.drawCh(Position(at.getX() + half + 1, at.getY()), '|', color);
}

std::string intToString(int n) {
  // The same digits as a stream would give, without building a stream and its locale on every
  // frame of every display.
  return std::to_string(n);
}
