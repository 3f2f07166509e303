#include "engine/ResourceManager.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/LogManager.h"
#include "engine/Sprite.h"
#include "tests/support/Elapsed.h"
#include "tests/support/Files.h"
#include "tests/support/LogLines.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"

#ifdef WORDCATCH_UNDER_ASAN
// From the address sanitizer's runtime, which keeps the heap in its own allocator.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

const std::string LOADING = "ResourceManager::LoadSprite: Loading Sprite!";
const std::string OPENED = "ResourceManager::LoadSprite: Opened sprite file!";
const std::string LOADED = "ResourceManager::LoadSprite: Sprite loaded!";
const std::string LIMIT = "ResourceManager::LoadSprite: MAX_SPRITE limit reached!";

std::string loaderError(const std::string& text) {
  return "ResourceManager::LoadSprite: Error line " + text;
}

ResourceManager& resources() {
  return ResourceManager::getInstance();
}

// The lines as a sprite file holds them: each one ended by CR LF.
std::string crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> messagesSince(size_t mark) {
  const std::vector<std::string> all = logMessages();
  return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark, all.size())),
                                  all.end());
}

// Caps this process's address space at what it maps now plus the headroom, so that a loader
// reserving memory for a count the file only declares runs out of it and the process dies,
// where it would otherwise get away with untouched pages.
void capAddressSpace(unsigned long headroomMib) {
  std::ifstream status("/proc/self/status");
  std::string line;
  unsigned long mappedKib = 0;
  while (std::getline(status, line)) {
    if (line.compare(0, 7, "VmSize:") == 0) {
      mappedKib = std::strtoul(line.c_str() + 7, nullptr, 10);
    }
  }
  ASSERT_GT(mappedKib, 0u);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  limit.rlim_cur = (mappedKib + headroomMib * 1024) * 1024;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
  }
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

// Bytes the process holds on its heap right now.
long heapInUse() {
#ifdef WORDCATCH_UNDER_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
#endif
}

int openDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dir != nullptr && readdir(dir) != nullptr) {
    count++;
  }
  if (dir != nullptr) {
    closedir(dir);
  }
  return count;
}

// A file the loader must turn down, the log lines it must write after "Loading Sprite!" and
// "Opened sprite file!", and, where it writes none, why it tells the player it failed.
struct BadFile {
  const char* name;
  std::string bytes;
  std::vector<std::string> log;
  std::string quietFailure = "";
};

// What getLoadFailure says: the line and the reason of the log's error line.
std::string failureOf(const BadFile& bad) {
  if (bad.log.empty()) {
    return bad.quietFailure;
  }
  const std::string prefix = loaderError("");
  const std::string& line = bad.log.back();
  const size_t dot = line.find(". ", prefix.size());
  return "line " + line.substr(prefix.size(), dot - prefix.size()) + ": " + line.substr(dot + 2);
}

std::vector<BadFile> badFiles() {
  const std::string header = crlf({"frames 1", "width 3", "height 2", "color green"});
  return {
      {"an empty file", "", {loaderError("1. Tag did not match")}},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\xff\xfe\r\n\x01\x02",
                   16),
       {loaderError("1. Tag did not match")}},
      {"a misspelt frames tag",
       crlf({"frame 1", "width 3", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("1. Tag did not match")}},
      {"a width line without its tag",
       crlf({"frames 1", "3", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("2. Tag did not match")}},
      {"a misspelt height tag",
       crlf({"frames 1", "width 3", "heigth 2", "color green", "abc", "def", "end"}),
       {loaderError("3. Tag did not match")}},
      {"colour spelt the long way",
       crlf({"frames 1", "width 3", "height 2", "colour green", "abc", "def", "end"}),
       {loaderError("4. Tag did not match")}},
      {"no frames",
       crlf({"frames 0", "width 3", "height 2", "color green"}),
       {},
       "line 1: Frames 0, expected at least 1"},
      {"a frame count without digits",
       crlf({"frames many", "width 3", "height 2"}),
       {},
       "line 1: Frames 0, expected at least 1"},
      {"no width",
       crlf({"frames 1", "width 0", "height 2", "color green"}),
       {},
       "line 2: Width 0, expected at least 1"},
      {"a negative height",
       crlf({"frames 1", "width 3", "height -5", "color green"}),
       {},
       "line 3: Height -5, expected at least 1"},
      {"a height of minus one",
       crlf({"frames 1", "width 3", "height -1", "color green"}),
       {},
       "line 3: Height -1, expected at least 1"},
      {"a row one too long",
       header + crlf({"abcd", "def", "end"}),
       {loaderError("5. Line width 4, expected 3")}},
      {"a second row one too short",
       header + crlf({"abc", "de", "end"}),
       {loaderError("6. Line width 2, expected 3")}},
      {"a short row in the second frame",
       crlf({"frames 2", "width 3", "height 2", "color green", "abc", "def", "end", "ghi", "jk",
             "end"}),
       {loaderError("9. Line width 2, expected 3")}},
      {"a fourth row where the end line belongs",
       crlf({"frames 1", "width 3", "height 3", "color green", "abc", "def", "ghi", "jkl", "end"}),
       {loaderError("8. Line height at least 4, expected 3")}},
      {"an end line in capitals",
       header + crlf({"abc", "def", "END"}),
       {loaderError("7. Line height at least 3, expected 2")}},
      {"an end line cut short",
       header + crlf({"abc", "def", "en"}),
       {loaderError("7. Line height at least 3, expected 2")}},
      {"rows but no end line",
       header + crlf({"abc", "def"}),
       {loaderError("7. Line height at least 3, expected 2")}},
      // Without its carriage return a line feed ends the row, so the last character of a row
      // one too long is no longer taken for the CR and dropped.
      {"a row one too long with a line feed alone",
       "frames 1\nwidth 3\nheight 2\ncolor green\nabcd\ndef\nend\n",
       {loaderError("5. Line width 4, expected 3")}},
      {"a row one too short with a line feed alone",
       "frames 1\nwidth 3\nheight 2\ncolor green\nabc\nde\nend\n",
       {loaderError("6. Line width 2, expected 3")}},
      // A row is read no further than one character past its width and its line end, so the
      // rest of a longer one is never looked at: it counts as one character too long.
      {"a row far too long",
       header + crlf({"abcdefghijklmnopqrstuvwxyz", "def", "end"}),
       {loaderError("5. Line width 4, expected 3")}},
      {"nothing after the colour line", header, {loaderError("5. Line width -1, expected 3")}},
      // Such a sprite was kept with no frame at all, and drew nothing.
      {"nothing after the colour line, not even a line feed",
       crlf({"frames 4", "width 3", "height 2"}) + "color green",
       {loaderError("5. Line width -1, expected 3")}},
      {"a file cut off inside a row", header + "ab", {loaderError("5. Line width 1, expected 3")}},
      // A row read at the end of the file used to keep the text of the line before it, so the
      // file's last line, when it had no line feed, stood in for the rows and the end line
      // missing after it, and such a file even loaded.
      {"a last row without a line feed that reads like an end line",
       crlf({"frames 1", "width 3", "height 1", "color green"}) + "end\r",
       {loaderError("6. Line height at least 2, expected 1")}},
      {"a first row without a line feed and no second row",
       header + "abc\r",
       {loaderError("6. Line width -1, expected 3")}},
      {"a whole frame on its last row without a line feed",
       crlf({"frames 1", "width 2", "height 2", "color green"}) + "end",
       {loaderError("6. Line width -1, expected 2")}},
      {"fewer frames than declared",
       crlf({"frames 2", "width 3", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("8. Line width -1, expected 3")}},
      {"two thousand million frames declared, one held",
       crlf({"frames 2000000000", "width 3", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("8. Line width -1, expected 3")}},
      // A width or height larger than any terminal was believed until the rows ran out: a
      // 2 GB file with a width of 2147483647 was read whole before it failed.
      {"a width one more than a sprite may have",
       crlf({"frames 1", "width 1001", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("2. Width 1001, expected at most 1000")}},
      {"a height one more than a sprite may have",
       crlf({"frames 1", "width 2", "height 1001", "color green", "ab", "cd", "end"}),
       {loaderError("3. Height 1001, expected at most 1000")}},
      {"a width beyond int",
       crlf({"frames 1", "width 99999999999", "height 2", "color green", "abc", "def", "end"}),
       {loaderError("2. Width 2147483647, expected at most 1000")}},
      {"two thousand million rows declared",
       crlf({"frames 1", "width 2", "height 2000000000", "color green", "ab", "cd", "end"}),
       {loaderError("3. Height 2000000000, expected at most 1000")}},
  };
}

// One frame of MAX_SPRITE_EXTENT rows of MAX_SPRITE_EXTENT characters.
std::string largestSprite() {
  const std::string extent = std::to_string(MAX_SPRITE_EXTENT);
  std::string bytes =
      "frames 1\r\nwidth " + extent + "\r\nheight " + extent + "\r\ncolor green\r\n";
  for (int row = 0; row < MAX_SPRITE_EXTENT; row++) {
    bytes += std::string(MAX_SPRITE_EXTENT, 'x') + "\r\n";
  }
  return bytes + "end\r\n";
}

// A sprite the loader must keep, with what it must hold.
struct GoodFile {
  const char* name;
  std::string bytes;
  int width;
  int height;
  std::vector<std::string> frames;
};

std::vector<GoodFile> goodFiles() {
  return {
      {"two frames exactly as declared",
       crlf({"frames 2", "width 3", "height 2", "color green", "abc", "def", "end", "ghi", "jkl",
             "end"}),
       3,
       2,
       {"abcdef", "ghijkl"}},
      {"header numbers with trailing words and blanks",
       crlf({"frames 1 frame", "width  +3", "height 2 rows", "color green", "abc", "def",
             "end of the frame"}),
       3,
       2,
       {"abcdef"}},
      {"blanks and punctuation in rows",
       crlf({"frames 1", "width 3", "height 1", "color red", " #.", "end"}),
       3,
       1,
       {" #."}},
      {"the last end line without a line feed",
       crlf({"frames 2", "width 2", "height 1", "color green", "ab", "end", "cd"}) + "end\r",
       2,
       1,
       {"ab", "cd"}},
      // Reading stops at the end of the file, and the frames read so far make the sprite.
      {"three declared, one held, no line feed at the end",
       crlf({"frames 3", "width 3", "height 2", "color green", "abc", "def"}) + "end",
       3,
       2,
       {"abcdef"}},
      {"two thousand million declared, one held, no line feed at the end",
       crlf({"frames 2000000000", "width 3", "height 2", "color green", "abc", "def"}) + "end\r",
       3,
       2,
       {"abcdef"}},
      {"line feeds without carriage returns",
       "frames 2\nwidth 3\nheight 2\ncolor green\nabc\ndef\nend\nghi\njkl\nend\n",
       3,
       2,
       {"abcdef", "ghijkl"}},
      {"CR LF and line feeds mixed",
       "frames 1\r\nwidth 3\nheight 2\r\ncolor green\nabc\r\ndef\nend\r\n",
       3,
       2,
       {"abcdef"}},
      {"a row holding a carriage return before its own",
       crlf({"frames 1", "width 3", "height 1", "color green", "a\rb", "end"}),
       3,
       1,
       {"a\rb"}},
      {"as wide and as high as a sprite may be",
       largestSprite(),
       MAX_SPRITE_EXTENT,
       MAX_SPRITE_EXTENT,
       {std::string(static_cast<size_t>(MAX_SPRITE_EXTENT) * MAX_SPRITE_EXTENT, 'x')}},
  };
}

}  // namespace

TEST(ResourceManager, LoadsASpriteFileAndLogsEachStep) {
  runIsolated([] {
    ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
    writeFile("hero-spr.txt", crlf({"frames 2", "width 3", "height 2", "color green", "(#)", "/ \\",
                                    "end", "[#]", "| |", "end"}));
    ASSERT_EQ(resources().loadSprite("hero-spr.txt", "hero"), 0);
    Sprite* hero = resources().getSprite("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getLabel(), "hero");
    EXPECT_EQ(hero->getFrameCount(), 2);
    EXPECT_EQ(hero->getWidth(), 3);
    EXPECT_EQ(hero->getHeight(), 2);
    EXPECT_EQ(hero->getColor(), 2);
    const char* const pictures[] = {"(#)/ \\", "[#]| |"};
    for (int i = 0; i < 2; i++) {
      const Frame frame = hero->getFrame(i);
      EXPECT_EQ(frame.getWidth(), 3);
      EXPECT_EQ(frame.getHeight(), 2);
      EXPECT_EQ(frame.getString(), pictures[i]);
    }
    EXPECT_EQ(logMessages(), (std::vector<std::string>{LOADING, OPENED, LOADED}));
  });
}

TEST(ResourceManager, ColourWordsGiveColourNumbersAndAnythingElseWhite) {
  runIsolated([] {
    struct Case {
      const char* line;
      int color;
    };
    const Case cases[] = {
        {"color black", 0},  {"color red", 1},     {"color green", 2}, {"color yellow", 3},
        {"color blue", 4},   {"color magenta", 5}, {"color cyan", 6},  {"color white", 7},
        {"color purple", 7}, {"color", 7},         {"color ", 7},
    };
    // With a line feed alone, the colour word is not to lose its last letter to a missing CR.
    for (const Case& c : cases) {
      const std::string file = crlf({"frames 1", "width 1", "height 1", c.line, "#", "end"});
      for (const std::string& bytes : {file, lfOnly(file)}) {
        SCOPED_TRACE(std::string(c.line) + (bytes == file ? "" : ", line feeds alone"));
        writeFile("paint-spr.txt", bytes);
        ASSERT_EQ(resources().loadSprite("paint-spr.txt", c.line), 0);
        ASSERT_NE(resources().getSprite(c.line), nullptr);
        EXPECT_EQ(resources().getSprite(c.line)->getColor(), c.color);
        ASSERT_EQ(resources().unloadSprite(c.line), 0);
      }
    }
  });
}

TEST(ResourceManager, KeepsTheFramesAFileHolds) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
        capAddressSpace(256);
        for (const GoodFile& good : goodFiles()) {
          for (const std::string& bytes : {good.bytes, lfOnly(good.bytes)}) {
            SCOPED_TRACE(std::string(good.name) +
                         (bytes == good.bytes ? "" : ", line feeds alone"));
            writeFile("good-spr.txt", bytes);
            const size_t mark = logMessages().size();
            ASSERT_EQ(resources().loadSprite("good-spr.txt", good.name), 0);
            EXPECT_EQ(messagesSince(mark), (std::vector<std::string>{LOADING, OPENED, LOADED}));
            EXPECT_EQ(resources().getLoadFailure(), "");
            Sprite* sprite = resources().getSprite(good.name);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getWidth(), good.width);
            EXPECT_EQ(sprite->getHeight(), good.height);
            ASSERT_EQ(sprite->getFrameCount(), static_cast<int>(good.frames.size()));
            for (size_t i = 0; i < good.frames.size(); i++) {
              const Frame frame = sprite->getFrame(static_cast<int>(i));
              EXPECT_EQ(frame.getWidth(), good.width);
              EXPECT_EQ(frame.getHeight(), good.height);
              EXPECT_EQ(frame.getString(), good.frames[i]);
            }
            ASSERT_EQ(resources().unloadSprite(good.name), 0);
          }
        }
      },
      30);
}

// Every bad file fails alike with line feeds alone in place of its CR LFs.
TEST(ResourceManager, TurnsDownBadFilesWithTheFailingLineAndKeepsWhatItHeld) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
        writeFile("keeper-spr.txt",
                  crlf({"frames 1", "width 1", "height 1", "color red", "k", "end"}));
        ASSERT_EQ(resources().loadSprite("keeper-spr.txt", "keeper"), 0);
        EXPECT_EQ(resources().getLoadFailure(), "");
        Sprite* keeper = resources().getSprite("keeper");
        // Counts the files declare are not to be trusted: the loader gets no more memory
        // than a real sprite needs.
        capAddressSpace(256);
        for (const BadFile& bad : badFiles()) {
          for (const std::string& bytes : {bad.bytes, lfOnly(bad.bytes)}) {
            SCOPED_TRACE(std::string(bad.name) + (bytes == bad.bytes ? "" : ", line feeds alone"));
            writeFile("bad-spr.txt", bytes);
            const size_t mark = logMessages().size();
            EXPECT_EQ(resources().loadSprite("bad-spr.txt", "bad"), -1);
            std::vector<std::string> expected{LOADING, OPENED};
            expected.insert(expected.end(), bad.log.begin(), bad.log.end());
            EXPECT_EQ(messagesSince(mark), expected);
            EXPECT_EQ(resources().getLoadFailure(), failureOf(bad));
            EXPECT_EQ(resources().getSprite("bad"), nullptr);
            EXPECT_EQ(resources().getSprite("keeper"), keeper);
          }
        }
        EXPECT_EQ(resources().unloadSprite("bad"), -1);
        EXPECT_EQ(resources().unloadSprite("keeper"), 0);
        EXPECT_EQ(resources().getSprite("keeper"), nullptr);
      },
      30);
}

// A one-line file of 100 MB took more than 100 MB to read, and a link to /dev/zero grew until
// memory ran out: lines are read no further than they can be of use.
TEST(ResourceManager, LongLinesAndEndlessFilesCostNoMoreThanASprite) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
        const std::string header = crlf({"frames 1", "width 3", "height 2", "color green"});
        struct Case {
          const char* name;
          std::string start;  // then NUL bytes up to 100 MiB, without a line feed
          std::vector<std::string> log;
        };
        const Case cases[] = {
            {"a frame row", header + "ab", {loaderError("5. Line width 4, expected 3")}},
            {"the frames line", "frames 1", {loaderError("2. Tag did not match")}},
            {"the colour line",
             crlf({"frames 1", "width 3", "height 2"}) + "color green",
             {loaderError("5. Line width -1, expected 3")}},
            {"the last end line", header + crlf({"abc", "def"}) + "end", {LOADED}},
        };
        capAddressSpace(32);
        for (const Case& c : cases) {
          SCOPED_TRACE(c.name);
          writeFile("long-spr.txt", c.start);
          ASSERT_EQ(truncate("long-spr.txt", 100L << 20), 0);
          const size_t mark = logMessages().size();
          EXPECT_EQ(resources().loadSprite("long-spr.txt", "long"), c.log[0] == LOADED ? 0 : -1);
          std::vector<std::string> expected{LOADING, OPENED};
          expected.insert(expected.end(), c.log.begin(), c.log.end());
          EXPECT_EQ(messagesSince(mark), expected);
          resources().unloadSprite("long");
        }
        ASSERT_EQ(symlink("/dev/zero", "zero-spr.txt"), 0);
        EXPECT_EQ(resources().loadSprite("zero-spr.txt", "zero"), -1);
        EXPECT_EQ(resources().getLoadFailure(), "line 1: Tag did not match");
      },
      60);
}

// A hero sprite declaring a width of 2147483647, padded to 2 GB, was refused only after 25 s and
// 3.9 GB of memory, or ended the game with std::bad_alloc under a memory limit. It is refused
// at its header line, reading nothing more; the second is a deadline that catches reading the
// file, not a measure of speed.
TEST(ResourceManager, AWidthOrHeightNoTerminalShowsIsRefusedAtItsLineWhateverTheFileHolds) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
        struct Case {
          const char* name;
          const char* header;  // then NUL bytes up to 2 GiB
          std::string failure;
        };
        const Case cases[] = {
            {"width", "frames 1\r\nwidth 2147483647\r\nheight 2\r\ncolor green\r\n",
             "line 2: Width 2147483647, expected at most 1000"},
            {"height", "frames 1\r\nwidth 2\r\nheight 2147483647\r\ncolor green\r\n",
             "line 3: Height 2147483647, expected at most 1000"},
        };
        capAddressSpace(64);
        for (const Case& c : cases) {
          SCOPED_TRACE(c.name);
          writeFile("hashtag-spr.txt", c.header);
          ASSERT_EQ(truncate("hashtag-spr.txt", 2L << 30), 0);
          const auto start = std::chrono::steady_clock::now();
          EXPECT_EQ(resources().loadSprite("hashtag-spr.txt", "hashtag"), -1);
          EXPECT_LT(millisecondsSince(start), 1000);
          EXPECT_EQ(resources().getLoadFailure(), c.failure);
          EXPECT_EQ(resources().getSprite("hashtag"), nullptr);
          ASSERT_EQ(unlink("hashtag-spr.txt"), 0);
        }
      },
      60);
}

TEST(ResourceManager, FailedLoadsLeaveNoMemoryAndNoOpenFileBehind) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(false), 0);
        const std::vector<BadFile> bad = badFiles();
        std::vector<std::string> paths;
        for (size_t i = 0; i < bad.size(); i++) {
          paths.push_back("bad" + std::to_string(i) + "-spr.txt");
          writeFile(paths.back(), bad[i].bytes);
        }
        paths.push_back("missing-spr.txt");
        auto loadAll = [&] {
          for (const std::string& path : paths) {
            if (resources().loadSprite(path, "bad") != -1) {
              ADD_FAILURE() << path << " loaded";
            }
          }
        };
        loadAll();  // the first round sets up the streams' and the log's own buffers
        const long heapBefore = heapInUse();
        const int descriptorsBefore = openDescriptors();
        for (int round = 0; round < 200; round++) {
          loadAll();
        }
        // A sprite or a frame left behind by each failed load would add up to far more.
        EXPECT_LT(heapInUse() - heapBefore, 4096);
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
        EXPECT_EQ(resources().getSprite("bad"), nullptr);
      },
      60);
}

TEST(ResourceManager, FilesThatCannotBeOpenedFailAfterOnlyTheFirstLine) {
  runIsolated([] {
    ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
    struct Case {
      const char* name;
      const char* path;
      const char* failure;
      bool skip;
    };
    writeFile("locked-spr.txt", crlf({"frames 1", "width 1", "height 1", "color red", "#", "end"}));
    ASSERT_EQ(chmod("locked-spr.txt", 0), 0);
    const Case cases[] = {
        {"a missing file", "missing-spr.txt", "Cannot be opened: No such file or directory", false},
        {"a missing folder", "nowhere/missing-spr.txt",
         "Cannot be opened: No such file or directory", false},
        {"the empty name", "", "Cannot be opened: No such file or directory", false},
        // The superuser reads a file whatever its permissions say.
        {"an unreadable file", "locked-spr.txt", "Cannot be opened: Permission denied",
         geteuid() == 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.skip) {
        continue;
      }
      const size_t mark = logMessages().size();
      EXPECT_EQ(resources().loadSprite(c.path, "closed"), -1);
      EXPECT_EQ(messagesSince(mark), std::vector<std::string>{LOADING});
      EXPECT_EQ(resources().getLoadFailure(), c.failure);
      EXPECT_EQ(resources().getSprite("closed"), nullptr);
    }
  });
}

TEST(ResourceManager, AFolderInPlaceOfAFileFailsOnItsFirstLine) {
  runIsolated([] {
    ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
    ASSERT_EQ(mkdir("folder-spr.txt", 0755), 0);
    EXPECT_EQ(resources().loadSprite("folder-spr.txt", "folder"), -1);
    // A folder opens like a file but yields no line at all.
    EXPECT_EQ(logMessages(),
              (std::vector<std::string>{LOADING, OPENED, loaderError("1. Tag did not match")}));
    EXPECT_EQ(resources().getLoadFailure(), "line 1: Tag did not match");
    EXPECT_EQ(resources().getSprite("folder"), nullptr);
  });
}

TEST(ResourceManager, SharedLabelsResolveToTheFirstLoadedUntilItIsUnloaded) {
  runIsolated([] {
    for (const char* name : {"a", "b", "c", "d"}) {
      writeFile(std::string(name) + "-spr.txt",
                crlf({"frames 1", "width 1", "height 1", "color red", name, "end"}));
    }
    ResourceManager& manager = resources();
    ASSERT_EQ(manager.loadSprite("a-spr.txt", "twin"), 0);
    ASSERT_EQ(manager.loadSprite("b-spr.txt", "other"), 0);
    ASSERT_EQ(manager.loadSprite("c-spr.txt", "twin"), 0);
    ASSERT_EQ(manager.loadSprite("d-spr.txt", "twin"), 0);
    Sprite* other = manager.getSprite("other");
    ASSERT_NE(other, nullptr);
    // Each unload takes the first of the label away and leaves the rest in loading order.
    for (const char* first : {"a", "c", "d"}) {
      ASSERT_NE(manager.getSprite("twin"), nullptr) << first;
      EXPECT_EQ(manager.getSprite("twin")->getFrame(0).getString(), first);
      EXPECT_EQ(manager.unloadSprite("twin"), 0) << first;
      EXPECT_EQ(manager.getSprite("other"), other);
    }
    EXPECT_EQ(manager.getSprite("twin"), nullptr);
    EXPECT_EQ(manager.unloadSprite("twin"), -1);
    EXPECT_EQ(manager.unloadSprite("nobody"), -1);
    EXPECT_EQ(manager.getSprite("nobody"), nullptr);
    EXPECT_EQ(manager.getSprite("other"), other);
  });
}

TEST(ResourceManager, StopsAtMaxSpritesAndTakesMoreOnceOneIsUnloaded) {
  runIsolated(
      [] {
        ASSERT_EQ(LogManager::getInstance().startUp(false), 0);
        writeFile("dot-spr.txt",
                  crlf({"frames 1", "width 1", "height 1", "color red", ".", "end"}));
        ResourceManager& manager = resources();
        for (int i = 0; i < MAX_SPRITE; i++) {
          ASSERT_EQ(manager.loadSprite("dot-spr.txt", "dot" + std::to_string(i)), 0) << i;
        }
        const size_t mark = logMessages().size();
        EXPECT_EQ(manager.loadSprite("dot-spr.txt", "extra"), -1);
        EXPECT_EQ(messagesSince(mark), (std::vector<std::string>{LOADING, LIMIT}));
        EXPECT_EQ(manager.getLoadFailure(), "MAX_SPRITE limit reached!");
        EXPECT_EQ(manager.getSprite("extra"), nullptr);
        EXPECT_NE(manager.getSprite("dot0"), nullptr);
        EXPECT_NE(manager.getSprite("dot" + std::to_string(MAX_SPRITE - 1)), nullptr);

        EXPECT_EQ(manager.unloadSprite("dot0"), 0);
        EXPECT_EQ(manager.loadSprite("dot-spr.txt", "extra"), 0);
        EXPECT_NE(manager.getSprite("extra"), nullptr);
        EXPECT_EQ(manager.loadSprite("dot-spr.txt", "one too many"), -1);
      },
      120);
}
