#ifndef ENGINE_SPRITE_H
#define ENGINE_SPRITE_H

#include <string>

#include "engine/Frame.h"

// A labelled sequence of frames of one size and one colour, with a capacity fixed when it is
// made. Sprites belong to the resource manager; objects only point to them.
class Sprite {
 public:
  // Room for maxFrames frames (none for a count below 1), size 0 by 0, white, no label.
  explicit Sprite(int maxFrames);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite();

  int getWidth() const;
  void setWidth(int width);
  int getHeight() const;
  void setHeight(int height);
  // A colour number 0 to 7.
  int getColor() const;
  void setColor(int color);
  // A copy of the label.
  std::string getLabel() const;
  void setLabel(std::string label);
  int getFrameCount() const;
  // Copies the frame into the next slot; returns 0, or -1 (nothing changed) when full.
  int addFrame(Frame frame);
  // Frame `index`, or the empty frame when there is no such frame; valid while the sprite
  // keeps its frames.
  const Frame& getFrame(int index) const;

 private:
  int width;
  int height;
  int maxFrameCount;
  int frameCount;
  int color;
  Frame* frames;
  std::string label;
};

#endif  // ENGINE_SPRITE_H
