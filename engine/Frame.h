#ifndef ENGINE_FRAME_H
#define ENGINE_FRAME_H

#include <string>

// One rectangular character picture: `height` rows of `width` characters, stored row after row
// without separators. A frame with an empty picture is the empty frame, meaning "no frame".
class Frame {
 public:
  // The empty frame: 0 by 0, no picture.
  Frame();
  // The picture must hold width x height characters.
  Frame(int width, int height, std::string frameString);

  int getWidth() const;
  void setWidth(int width);
  int getHeight() const;
  void setHeight(int height);
  // The picture.
  const std::string& getString() const;
  void setFrame(std::string frameString);

 private:
  int width;
  int height;
  std::string frameString;
};

#endif  // ENGINE_FRAME_H
