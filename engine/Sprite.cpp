/*
 * Keeps frames in an array allocated once at full capacity, filled from the front by addFrame and
 * read back by getFrame.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/GraphicsManager.h"

// A negative count becomes 0, as an array size cannot be negative; addFrame then returns -1 from
// the first call.
Sprite::Sprite(int maxFrames)
    : width(0),
      height(0),
      maxFrameCount(maxFrames > 0 ? maxFrames : 0),
      frameCount(0),
      color(COLOR_DEFAULT),
      frames(new Frame[maxFrames > 0 ? maxFrames : 0]) {}

Sprite::~Sprite() {
  delete[] frames;
}

int Sprite::getWidth() const {
  return width;
}

void Sprite::setWidth(int newWidth) {
  width = newWidth;
}

int Sprite::getHeight() const {
  return height;
}

void Sprite::setHeight(int newHeight) {
  height = newHeight;
}

int Sprite::getColor() const {
  return color;
}

void Sprite::setColor(int newColor) {
  color = newColor;
}

std::string Sprite::getLabel() const {
  return label;
}

void Sprite::setLabel(std::string newLabel) {
  label = std::move(newLabel);
}

int Sprite::getFrameCount() const {
  return frameCount;
}

int Sprite::addFrame(Frame frame) {
  if (frameCount == maxFrameCount) {
    return -1;
  }
  frames[frameCount] = std::move(frame);
  frameCount++;
  return 0;
}

const Frame& Sprite::getFrame(int index) const {
  // The limit is the number of frames added, not the capacity: with room for 8 and 3 added, index
  // 3 gives the empty frame.
  if (index < 0 || index >= frameCount) {
    // Static, so that the returned reference outlives the call.
    static const Frame none;
    return none;
  }
  return frames[index];
}
