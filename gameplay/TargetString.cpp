/*
 * Draws the word alone, with a space on either side when it has a border.
 */
#include "gameplay/TargetString.h"

#include <utility>

TargetString::TargetString(std::string word) {
  setType("TargetString");
  setLocation(TOP_RIGHT);
  setViewString(std::move(word));
}

void TargetString::draw() {
  drawText(getBorder() ? " " + getViewString() + " " : getViewString());
}
