#ifndef ENGINE_VIEWOBJECT_H
#define ENGINE_VIEWOBJECT_H

#include <string>

#include "engine/Object.h"

// The six places of the screen where a display can stand.
enum ViewObjectLocation {
  TOP_LEFT = 0,
  TOP_CENTER = 1,
  TOP_RIGHT = 2,
  BOTTOM_LEFT = 3,
  BOTTOM_CENTER = 4,
  BOTTOM_RIGHT = 5,
};

// An on-screen display: a label and a number at a fixed place of the screen, optionally framed.
// It never collides, is drawn in front (altitude 0) wherever it stands, and takes view events
// whose tag equals its label.
class ViewObject : public Object {
 public:
  // Not solid, type "ViewObject", value 0, bordered, at TOP_CENTER, white, altitude 0,
  // registered for "__view__".
  ViewObject();

  // Moves the display to the place; the border flag, read now, picks the row. Any other value
  // leaves it where it is.
  void setLocation(ViewObjectLocation location);
  void setValue(int value);
  int getValue() const;
  void setBorder(bool border);
  bool getBorder() const;
  void setColor(int color);
  int getColor() const;
  void setViewString(std::string viewString);
  std::string getViewString() const;

  // Returns 1 for a view event tagged with this display's label (the value is then set, or
  // added to when the event carries a delta), 0 for anything else.
  int eventHandler(Event* event) override;
  // Draws " label value " framed by dashes and bars, or "label value" without the border,
  // centred on the position.
  void draw() override;

 protected:
  // Draws the text centred on the position in the display's colour and, with the border on,
  // dashes above and below it and a bar at each end.
  void drawText(const std::string& shown) const;

 private:
  // Makes the text draw() shows from the label, the value and the border.
  void composeText();

  std::string viewString;
  int value;
  bool border;
  int color;
  // What draw() shows, made again only when the label, the value or the border changes; and
  // the dashes of the border, as long as the last text drawn.
  std::string text;
  mutable std::string dashes;
};

// The decimal text of n, as a display shows its value.
std::string intToString(int n);

#endif  // ENGINE_VIEWOBJECT_H
