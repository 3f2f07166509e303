#ifndef ENGINE_RESOURCEMANAGER_H
#define ENGINE_RESOURCEMANAGER_H

#include <fstream>
#include <string>

#include "engine/Frame.h"
#include "engine/Manager.h"

class Sprite;

// Most sprites the resource manager holds at once.
const int MAX_SPRITE = 10000;
// Widest and highest a sprite may be, in cells: more than any terminal shows.
const int MAX_SPRITE_EXTENT = 1000;

// Reads the number on a line that begins with `tag`, as atoi reads the text after the tag.
// Returns the number and advances *lineNumber, or logs the line and returns -1 (the counter
// left as it was) on a tag error.
int readLineInt(std::ifstream* file, int* lineNumber, const char* tag);
// Returns the rest of a line that begins with `tag`, after one separating character, with the
// line's carriage return (if it has one) still at its end, and advances *lineNumber; or logs the
// line and returns "error" (the counter left as it was) on a tag error.
std::string readLineStr(std::ifstream* file, int* lineNumber, const char* tag);
// Reads `height` rows of `width` characters and the "end" line after them, advancing
// *lineNumber for each; a row is read no further than its width and its line end. Returns the
// frame, or logs the line and returns the empty frame.
Frame readFrame(std::ifstream* file, int* lineNumber, int width, int height);

// Loads sprites from sprite files, keeps them for the whole run and lends them out by label.
//
// A sprite file has CR LF or LF line ends: "frames N", "width W", "height H", "color <word>",
// then for each frame H rows of exactly W characters and a line beginning with "end". W and H
// are 1 to MAX_SPRITE_EXTENT. It must hold at least one frame; reading stops after the N-th, or
// at the end of the file.
class ResourceManager : public Manager {
 public:
  static ResourceManager& getInstance();
  // Destroys every sprite still held.
  ~ResourceManager() override;

  // Marks the manager started; returns 0.
  int startUp() override;
  // Logs and clears the started flag; the sprites stay loaded until the program ends.
  void shutDown() override;

  // Loads the sprite file under the label. Returns 0, or -1 with the manager unchanged.
  int loadSprite(std::string filename, std::string label);
  // Why the last loadSprite failed, for the player: "line 3: Tag did not match", the reason
  // alone where no line is to blame ("Cannot be opened: ..."), or empty after a success.
  std::string getLoadFailure() const;
  // Destroys the first sprite with the label. Returns 0, or -1 when there is none.
  int unloadSprite(std::string label);
  // The first loaded sprite with the label, or null. The sprite stays the manager's.
  Sprite* getSprite(std::string label) const;

 private:
  ResourceManager();

  Sprite* sprites[MAX_SPRITE];
  int spriteCount;
};

#endif  // ENGINE_RESOURCEMANAGER_H
