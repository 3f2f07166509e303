/*
 * Shows the word to spell; with a border, draw() pads it with a blank on either side.
 */
#include "gameplay/TargetString.h"

#include <utility>

#include "gameplay/ObjectTypes.h"

TargetString::TargetString(std::string word) {
  setType(TARGET_STRING_TYPE);
  setLocation(TOP_RIGHT);
  setViewString(std::move(word));
}

void TargetString::draw() {
  drawText(getBorder() ? " " + getViewString() + " " : getViewString());
}
