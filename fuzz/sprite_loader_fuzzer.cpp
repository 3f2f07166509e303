// Feeds arbitrary bytes to the resource manager as a sprite file. Whatever the file holds, the
// load must return 0 or -1, keep nothing on failure and say why, and on success hold a sprite
// of at least one frame and at most MAX_SPRITE_EXTENT cells each way, whose frames are all
// width x height characters and which the file's own lines account for.
//
// The log manager is left stopped, so writeLog drops every line: starting it would send
// standard error to log.txt, swallowing the fuzzer's and the sanitizers' reports, and the file
// would grow by a few lines for every input.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ResourceManager.h"
#include "engine/Sprite.h"

namespace {

std::string scratchDir;
std::string scratchFile;

void removeScratch() {
  unlink(scratchFile.c_str());
  rmdir(scratchDir.c_str());
}

[[noreturn]] void fail(const char* what, long long detail) {
  std::fprintf(stderr, "sprite loader: %s (%lld)\n", what, detail);
  std::abort();
}

// Lines as the loader reads them: one per line feed, and one more for text after the last.
long long lineCount(const uint8_t* data, size_t size) {
  long long lines = 0;
  for (size_t i = 0; i < size; i++) {
    lines += data[i] == '\n';
  }
  return lines + (size > 0 && data[size - 1] != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                    "/wordcatch-fuzz-XXXXXX";
  if (mkdtemp(&dir[0]) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratchDir = dir;
  scratchFile = dir + "/input-spr.txt";
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(scratchFile.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(scratchFile.c_str());
    std::abort();
  }

  ResourceManager& resources = ResourceManager::getInstance();
  const int result = resources.loadSprite(scratchFile, "fuzz");
  Sprite* sprite = resources.getSprite("fuzz");
  if (result == -1) {
    if (sprite != nullptr) {
      fail("a failed load kept a sprite", 0);
    }
    if (resources.getLoadFailure().empty()) {
      fail("a failed load gave no reason", 0);
    }
    return 0;
  }
  if (result != 0) {
    fail("loadSprite returned neither 0 nor -1", result);
  }
  if (sprite == nullptr) {
    fail("a successful load kept no sprite", 0);
  }

  const int width = sprite->getWidth();
  const int height = sprite->getHeight();
  const int count = sprite->getFrameCount();
  if (width <= 0 || height <= 0) {
    fail("a loaded sprite has no size", static_cast<long long>(width) * height);
  }
  if (width > MAX_SPRITE_EXTENT || height > MAX_SPRITE_EXTENT) {
    fail("a loaded sprite is larger than any terminal", std::max(width, height));
  }
  if (count < 1) {
    fail("a loaded sprite has no frames", count);
  }
  if (!resources.getLoadFailure().empty()) {
    fail("a successful load gave a reason to fail", 0);
  }
  // Four header lines, then height rows and an end line for every frame.
  if (4 + static_cast<long long>(count) * (height + 1LL) > lineCount(data, size)) {
    fail("more frames than the file holds", count);
  }
  for (int i = 0; i < count; i++) {
    const Frame frame = sprite->getFrame(i);
    if (frame.getWidth() != width || frame.getHeight() != height) {
      fail("a frame's size differs from the sprite's", i);
    }
    if (frame.getString().size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
      fail("a frame's picture is not width x height characters", i);
    }
  }
  if (sprite->getFrame(count).getWidth() != 0) {
    fail("a frame past the last one", count);
  }

  // Unloaded again, so the manager never fills up however long the run.
  if (resources.unloadSprite("fuzz") != 0 || resources.getSprite("fuzz") != nullptr) {
    fail("the sprite would not unload", 0);
  }
  return 0;
}
