#include "engine/ResourceManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/LogManager.h"
#include "engine/Sprite.h"

namespace {

// A number as atoi reads it (leading blanks, a sign, digits, stop at anything else), but held
// to the range of int instead of overflowing.
int parseNumber(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) {
    return INT_MAX;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

bool beginsWith(const std::string& line, const char* tag) {
  return line.compare(0, std::char_traits<char>::length(tag), tag) == 0;
}

void logTagError(int lineNumber) {
  LogManager::getInstance().writeLog(
      "ResourceManager::LoadSprite: Error line %d. Tag did not match\n", lineNumber);
}

int colorNumber(const std::string& word) {
  static const char* const words[] = {"black", "red",     "green", "yellow",
                                      "blue",  "magenta", "cyan",  "white"};
  for (int number = 0; number < 8; number++) {
    if (word == words[number]) {
      return number;
    }
  }
  return 7;
}

}  // namespace

int readLineInt(std::ifstream* file, int* lineNumber, const char* tag) {
  std::string line;
  std::getline(*file, line);
  if (!beginsWith(line, tag)) {
    logTagError(*lineNumber);
    return -1;
  }
  (*lineNumber)++;
  return parseNumber(line.substr(std::char_traits<char>::length(tag)));
}

std::string readLineStr(std::ifstream* file, int* lineNumber, const char* tag) {
  std::string line;
  std::getline(*file, line);
  if (!beginsWith(line, tag)) {
    logTagError(*lineNumber);
    return "error";
  }
  (*lineNumber)++;
  const size_t valueStart = std::char_traits<char>::length(tag) + 1;
  return valueStart < line.size() ? line.substr(valueStart) : std::string();
}

Frame readFrame(std::ifstream* file, int* lineNumber, int width, int height) {
  LogManager& log = LogManager::getInstance();
  std::string picture;
  std::string line;
  for (int row = 0; row < height; row++) {
    // getline leaves the string as it was when the file has already ended, so the last line
    // would be read again in place of the rows and the end line that are missing.
    line.clear();
    std::getline(*file, line);
    const int rowLength = static_cast<int>(line.size()) - 1;
    if (rowLength != width) {
      log.writeLog("ResourceManager::LoadSprite: Error line %d. Line width %d, expected %d\n",
                   *lineNumber, rowLength, width);
      return Frame();
    }
    (*lineNumber)++;
    picture.append(line, 0, static_cast<size_t>(width));
  }
  line.clear();
  std::getline(*file, line);
  if (line.compare(0, 3, "end") != 0) {
    log.writeLog(
        "ResourceManager::LoadSprite: Error line %d. Line height at least %d, expected %d\n",
        *lineNumber, height + 1, height);
    return Frame();
  }
  (*lineNumber)++;
  return Frame(width, height, picture);
}

ResourceManager::ResourceManager() : spriteCount(0) {}

ResourceManager::~ResourceManager() {
  for (int i = 0; i < spriteCount; i++) {
    delete sprites[i];
  }
}

ResourceManager& ResourceManager::getInstance() {
  static ResourceManager resourceManager;
  return resourceManager;
}

int ResourceManager::startUp() {
  LogManager::getInstance().writeLog("ResourceManager::startUp: ResourceManager starting\n");
  return Manager::startUp();
}

void ResourceManager::shutDown() {
  LogManager::getInstance().writeLog("ResourceManager::shutDown: Shutting down ResourceManager\n");
  Manager::shutDown();
}

int ResourceManager::loadSprite(std::string filename, std::string label) {
  LogManager& log = LogManager::getInstance();
  log.writeLog("ResourceManager::LoadSprite: Loading Sprite!\n");
  if (spriteCount == MAX_SPRITE) {
    log.writeLog("ResourceManager::LoadSprite: MAX_SPRITE limit reached!\n");
    return -1;
  }
  std::ifstream file(filename);
  if (!file.is_open()) {
    return -1;
  }
  log.writeLog("ResourceManager::LoadSprite: Opened sprite file!\n");

  int lineNumber = 1;
  const int frameTotal = readLineInt(&file, &lineNumber, "frames");
  if (frameTotal <= 0) {
    return -1;
  }
  const int width = readLineInt(&file, &lineNumber, "width");
  if (width <= 0) {
    return -1;
  }
  const int height = readLineInt(&file, &lineNumber, "height");
  if (height <= 0) {
    return -1;
  }
  std::string color = readLineStr(&file, &lineNumber, "color");
  if (color == "error") {
    return -1;
  }

  // The frames are gathered before the sprite is made, so that a file declaring more frames
  // than it holds costs only what it holds.
  std::vector<Frame> frames;
  while (!file.eof() && static_cast<int>(frames.size()) < frameTotal) {
    Frame frame = readFrame(&file, &lineNumber, width, height);
    if (frame.getWidth() == 0) {
      return -1;
    }
    frames.push_back(std::move(frame));
  }

  Sprite* sprite = new Sprite(static_cast<int>(frames.size()));
  for (Frame& frame : frames) {
    sprite->addFrame(std::move(frame));
  }
  sprite->setLabel(label);
  sprite->setHeight(height);
  sprite->setWidth(width);
  if (!color.empty()) {
    color.pop_back();
  }
  sprite->setColor(colorNumber(color));

  sprites[spriteCount] = sprite;
  spriteCount++;
  file.close();
  log.writeLog("ResourceManager::LoadSprite: Sprite loaded!\n");
  return 0;
}

int ResourceManager::unloadSprite(std::string label) {
  for (int i = 0; i < spriteCount; i++) {
    if (sprites[i]->getLabel() == label) {
      delete sprites[i];
      for (int j = i; j + 1 < spriteCount; j++) {
        sprites[j] = sprites[j + 1];
      }
      spriteCount--;
      sprites[spriteCount] = nullptr;
      return 0;
    }
  }
  return -1;
}

Sprite* ResourceManager::getSprite(std::string label) const {
  for (int i = 0; i < spriteCount; i++) {
    if (sprites[i]->getLabel() == label) {
      return sprites[i];
    }
  }
  return nullptr;
}
