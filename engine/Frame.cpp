/*
 * Keeps a picture beside its width and height. The setters work independently, so a caller that
 * changes the size must also supply a picture that fits it.
 */
#include "engine/Frame.h"

#include <utility>

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int initWidth, int initHeight, std::string picture)
    : width(initWidth), height(initHeight), frameString(std::move(picture)) {}

int Frame::getWidth() const {
  return width;
}

void Frame::setWidth(int newWidth) {
  width = newWidth;
}

int Frame::getHeight() const {
  return height;
}

void Frame::setHeight(int newHeight) {
  height = newHeight;
}

// Refers to the frame's own string, so it must not outlive the frame.
const std::string& Frame::getString() const {
  return frameString;
}

void Frame::setFrame(std::string picture) {
  frameString = std::move(picture);
}
