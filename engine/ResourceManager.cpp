#include "engine/ResourceManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/LogManager.h"
#include "engine/Sprite.h"

namespace {

// Characters kept of a header or end line; the rest of a longer line is skipped unkept. The
// tags, numbers and colour words all fit many times over.
const size_t TAGGED_LINE_LIMIT = 4096;

// Why the last load failed, for getLoadFailure.
std::string loadFailure;

void noteFailure(int lineNumber, const std::string& reason) {
  loadFailure = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + reason : reason;
}

// How a read line ended.
enum class LineEnd { FEED, FILE_END, LIMIT };

// Reads one line into *line, without its line feed, keeping at most `limit` characters: a
// longer line stops there, with the rest of it left unread.
LineEnd readLine(std::ifstream* file, size_t limit, std::string* line) {
  line->clear();
  while (line->size() < limit) {
    const int c = file->get();
    if (c == std::char_traits<char>::eof()) {
      return LineEnd::FILE_END;
    }
    if (c == '\n') {
      return LineEnd::FEED;
    }
    line->push_back(static_cast<char>(c));
  }
  return LineEnd::LIMIT;
}

void skipRestOfLine(std::ifstream* file) {
  file->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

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

// Reads a header line and checks its tag; only a line with the tag is read to its end, so that
// a file with no line feeds at all (a device that never ends) fails at once.
bool readTaggedLine(std::ifstream* file, int lineNumber, const char* tag, std::string* line) {
  const LineEnd end = readLine(file, TAGGED_LINE_LIMIT, line);
  if (!beginsWith(*line, tag)) {
    LogManager::getInstance().writeLog(
        "ResourceManager::LoadSprite: Error line %d. Tag did not match\n", lineNumber);
    noteFailure(lineNumber, "Tag did not match");
    return false;
  }
  if (end == LineEnd::LIMIT) {
    skipRestOfLine(file);
  }
  return true;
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

// A header number that must be above 0: where the file says otherwise, why the load fails.
bool positive(int value, const char* name, int lineNumber) {
  if (value > 0) {
    return true;
  }
  noteFailure(lineNumber,
              std::string(name) + " " + std::to_string(value) + ", expected at least 1");
  return false;
}

// A width or height no terminal can show is refused at its header line, before anything is
// read or kept for the rows it announces.
bool fitsATerminal(int value, const char* name, int lineNumber) {
  if (value <= MAX_SPRITE_EXTENT) {
    return true;
  }
  LogManager::getInstance().writeLog(
      "ResourceManager::LoadSprite: Error line %d. %s %d, expected at most %d\n", lineNumber, name,
      value, MAX_SPRITE_EXTENT);
  noteFailure(lineNumber, std::string(name) + " " + std::to_string(value) + ", expected at most " +
                              std::to_string(MAX_SPRITE_EXTENT));
  return false;
}

}  // namespace

int readLineInt(std::ifstream* file, int* lineNumber, const char* tag) {
  std::string line;
  if (!readTaggedLine(file, *lineNumber, tag, &line)) {
    return -1;
  }
  (*lineNumber)++;
  return parseNumber(line.substr(std::char_traits<char>::length(tag)));
}

std::string readLineStr(std::ifstream* file, int* lineNumber, const char* tag) {
  std::string line;
  if (!readTaggedLine(file, *lineNumber, tag, &line)) {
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
  // A row is read no further than its width and a CR LF: a longer one is wrong whatever follows.
  const size_t rowLimit = static_cast<size_t>(width) + 2;
  for (int row = 0; row < height; row++) {
    const LineEnd end = readLine(file, rowLimit, &line);
    // A row cut off at the limit is reported one character too long, its true length unread.
    const bool tooLong = end == LineEnd::LIMIT;
    int rowLength =
        tooLong ? (width < INT_MAX ? width + 1 : INT_MAX) : static_cast<int>(line.size());
    if (!tooLong && (end == LineEnd::FILE_END || (!line.empty() && line.back() == '\r'))) {
      // The CR goes. A last line without a line feed is taken to end in one all the same, so
      // an empty last line counts -1; no end line can follow it, so the frame fails anyway.
      rowLength--;
    }
    if (tooLong || rowLength != width) {
      log.writeLog("ResourceManager::LoadSprite: Error line %d. Line width %d, expected %d\n",
                   *lineNumber, rowLength, width);
      noteFailure(*lineNumber, "Line width " + std::to_string(rowLength) + ", expected " +
                                   std::to_string(width));
      return Frame();
    }
    (*lineNumber)++;
    picture.append(line, 0, static_cast<size_t>(width));
  }
  const LineEnd end = readLine(file, TAGGED_LINE_LIMIT, &line);
  if (line.compare(0, 3, "end") != 0) {
    log.writeLog(
        "ResourceManager::LoadSprite: Error line %d. Line height at least %d, expected %d\n",
        *lineNumber, height + 1, height);
    noteFailure(*lineNumber, "Line height at least " + std::to_string(height + 1) + ", expected " +
                                 std::to_string(height));
    return Frame();
  }
  if (end == LineEnd::LIMIT) {
    skipRestOfLine(file);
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
  loadFailure.clear();
  if (spriteCount == MAX_SPRITE) {
    log.writeLog("ResourceManager::LoadSprite: MAX_SPRITE limit reached!\n");
    noteFailure(0, "MAX_SPRITE limit reached!");
    return -1;
  }
  errno = 0;
  std::ifstream file(filename);
  if (!file.is_open()) {
    noteFailure(0, std::string("Cannot be opened") +
                       (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
    return -1;
  }
  log.writeLog("ResourceManager::LoadSprite: Opened sprite file!\n");

  int lineNumber = 1;
  const int frameTotal = readLineInt(&file, &lineNumber, "frames");
  // A tag error has been noted already, and left the line counter where it was.
  if (lineNumber == 1 || !positive(frameTotal, "Frames", lineNumber - 1)) {
    return -1;
  }
  const int width = readLineInt(&file, &lineNumber, "width");
  if (lineNumber == 2 || !positive(width, "Width", lineNumber - 1) ||
      !fitsATerminal(width, "Width", lineNumber - 1)) {
    return -1;
  }
  const int height = readLineInt(&file, &lineNumber, "height");
  if (lineNumber == 3 || !positive(height, "Height", lineNumber - 1) ||
      !fitsATerminal(height, "Height", lineNumber - 1)) {
    return -1;
  }
  std::string color = readLineStr(&file, &lineNumber, "color");
  if (lineNumber == 4) {
    return -1;
  }

  // The frames are gathered before the sprite is made, so that a file declaring more frames
  // than it holds costs only what it holds. The first frame is always read: a sprite without
  // one would draw nothing, so a file that ends after its header fails on its first row.
  std::vector<Frame> frames;
  do {
    Frame frame = readFrame(&file, &lineNumber, width, height);
    if (frame.getWidth() == 0) {
      return -1;
    }
    frames.push_back(std::move(frame));
  } while (!file.eof() && static_cast<int>(frames.size()) < frameTotal);

  Sprite* sprite = new Sprite(static_cast<int>(frames.size()));
  for (Frame& frame : frames) {
    sprite->addFrame(std::move(frame));
  }
  sprite->setLabel(label);
  sprite->setHeight(height);
  sprite->setWidth(width);
  // Lines may end in CR LF or in a line feed alone.
  if (!color.empty() && color.back() == '\r') {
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

std::string ResourceManager::getLoadFailure() const {
  return loadFailure;
}

Sprite* ResourceManager::getSprite(std::string label) const {
  for (int i = 0; i < spriteCount; i++) {
    if (sprites[i]->getLabel() == label) {
      return sprites[i];
    }
  }
  return nullptr;
}
