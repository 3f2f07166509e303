/*
 * Checks the sprite files from three sides: the loads the program makes and logs, the form and
 * size of the files, and the pictures a whole game draws from them. The program is held against a
 * separate list, SPRITE_FILES of the test support, so a label, file or order changed on one side
 * alone shows up here. loadResources() reads the relative folder sprites/, so each test that calls
 * it first puts links or copies there, inside runIsolated() or runScenario().
 */
#include "game.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/LogManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "gameplay/LevelHandler.h"
#include "tests/support/Files.h"
#include "tests/support/InProcessGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Scenario.h"
#include "tests/support/SpriteCopies.h"
#include "tests/support/SpriteFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldQueries.h"

namespace {

// A sprite that loads logs these three in this order; one whose file is missing logs the first
// alone.
const std::string LOADING = "ResourceManager::LoadSprite: Loading Sprite!";
const std::string OPENED = "ResourceManager::LoadSprite: Opened sprite file!";
const std::string LOADED = "ResourceManager::LoadSprite: Sprite loaded!";

std::string spritesDir() {
  return sourceDir() + "/sprites";
}

// The number after the tag on the file's line, as the file itself states it.
int declared(const std::string& text, const char* tag) {
  // The space keeps a longer word that starts with the tag from matching. In "width 9" the tag has
  // 5 letters, so the number is read 6 characters after the match; atoi() stops at the line end. A
  // missing tag gives -1.
  const size_t at = text.find(std::string(tag) + " ");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(tag) + 1);
}

Sprite* sprite(const char* label) {
  return ResourceManager::getInstance().getSprite(label);
}

// The screen as the player sees it, with each cell's colour and boldness.
std::string picture(Terminal& terminal) {
  // Without this the cells read below could lag behind what the game has drawn.
  terminal.sync();
  std::string text;
  for (int y = 0; y < terminal.rowCount(); y++) {
    for (int x = 0; x < terminal.columns(); x++) {
      const Terminal::Cell cell = terminal.cell(x, y);
      text += cell.ch;
      // Each cell takes three characters: its glyph, a colour digit and its boldness. The shift by
      // one turns colour -1 into '0' and colour 1 into '2', so a bold red '#' reads "#2B". A row
      // of 80 cells thus takes 241 characters with its line feed.
      text += static_cast<char>('0' + cell.color + 1);
      text += cell.bold ? 'B' : '-';
    }
    text += '\n';
  }
  return text;
}

}  // namespace

TEST(Game, LoadResourcesLoadsEverySpriteFromItsOwnFile) {
  runIsolated([] {
    ASSERT_EQ(symlink(spritesDir().c_str(), "sprites"), 0);
    // The log has to be running before the load, since the messages compared below are read from
    // it.
    ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
    loadResources();
    std::vector<std::string> expected;
    for (int i = 0; i < SPRITE_COUNT; i++) {
      expected.insert(expected.end(), {LOADING, OPENED, LOADED});
    }
    // With 17 sprites this is 51 messages; a sprite loaded twice or left out changes the list.
    EXPECT_EQ(logMessages(), expected);
    for (const SpriteFile& file : SPRITE_FILES) {
      SCOPED_TRACE(file.label);
      const Sprite* loaded = sprite(file.label);
      ASSERT_NE(loaded, nullptr);
      // The expected numbers come from the file's own header lines, so redrawing a sprite at
      // another size needs no change here.
      const std::string text = readFile(spritesDir() + "/" + file.file);
      EXPECT_EQ(loaded->getFrameCount(), declared(text, "frames"));
      EXPECT_EQ(loaded->getWidth(), declared(text, "width"));
      EXPECT_EQ(loaded->getHeight(), declared(text, "height"));
      for (int i = 0; i < loaded->getFrameCount(); i++) {
        const Frame frame = loaded->getFrame(i);
        EXPECT_EQ(frame.getWidth(), loaded->getWidth()) << "frame " << i;
        EXPECT_EQ(frame.getHeight(), loaded->getHeight()) << "frame " << i;
        // A frame is one string of width times height cells with no line breaks: 3 by 3 gives 9
        // characters.
        EXPECT_EQ(frame.getString().size(),
                  static_cast<size_t>(loaded->getWidth() * loaded->getHeight()))
            << "frame " << i;
      }
    }
  });
}

// With one file gone, the game loads the rest and goes on; where the gap falls in the log
// shows the order the game loads its sprites in.
TEST(Game, AMissingSpriteFileIsSkippedInItsPlace) {
  for (int missing = 0; missing < SPRITE_COUNT; missing++) {
    SCOPED_TRACE(SPRITE_FILES[missing].file);
    runIsolated([missing] {
      // A real folder with one link per file, instead of a link to the whole folder, so that a
      // single file can be left out.
      ASSERT_EQ(mkdir("sprites", 0755), 0);
      for (int i = 0; i < SPRITE_COUNT; i++) {
        if (i != missing) {
          const std::string name = SPRITE_FILES[i].file;
          ASSERT_EQ(symlink((spritesDir() + "/" + name).c_str(), ("sprites/" + name).c_str()), 0);
        }
      }
      ASSERT_EQ(LogManager::getInstance().startUp(true), 0);
      loadResources();
      std::vector<std::string> expected;
      for (int i = 0; i < SPRITE_COUNT; i++) {
        // Each sprite is attempted, so this message is expected for the missing one too. With the
        // third file gone, two full triples come first, then this message alone, then 14 more
        // triples: 49 messages in all.
        expected.push_back(LOADING);
        if (i != missing) {
          expected.insert(expected.end(), {OPENED, LOADED});
        }
      }
      const std::vector<std::string> messages = logMessages();
      EXPECT_EQ(messages, expected);
      EXPECT_EQ(std::count(messages.begin(), messages.end(), LOADING),
                std::count(messages.begin(), messages.end(), LOADED) + 1);
      for (int i = 0; i < SPRITE_COUNT; i++) {
        // Ties each label to its file: only the label of the file left out may be without a
        // sprite.
        EXPECT_EQ(sprite(SPRITE_FILES[i].label) == nullptr, i == missing) << SPRITE_FILES[i].label;
      }
    });
  }
}

TEST(Game, SpritesFitTheRoomTheGameGivesThem) {
  runIsolated([] {
    ASSERT_EQ(symlink(spritesDir().c_str(), "sprites"), 0);
    loadResources();
    // Bounds are inclusive. Equal minimum and maximum pin a size, as for "safebox": the box guards
    // just the cells under its sprite, and 3 by 3 covers one cell on every side of its centre.
    // INT_MAX leaves a size open, and a minimum of 2 frames asks for more than a still picture.
    struct Case {
      const char* label;
      int minWidth, maxWidth;
      int minHeight, maxHeight;
      int minFrames;
    };
    const Case cases[] = {
        // The hero is one row high and at most three wide, with or without its shield.
        {"hashtag", 1, 3, 1, 1, 1},
        {"hashtag-shield", 1, 3, 1, 1, 2},
        {"skull1", 1, 9, 1, 7, 1},
        {"skull2", 1, 9, 1, 7, 1},
        {"skull3", 1, 9, 1, 7, 1},
        {"finalboss1", 1, 9, 1, 7, 1},
        {"finalboss2", 1, 9, 1, 7, 1},
        {"finalboss3", 1, 9, 1, 7, 1},
        {"skullexplosion", 1, INT_MAX, 1, INT_MAX, 2},
        {"finalexplosion", 1, INT_MAX, 1, INT_MAX, 2},
        // The banners and screens leave room around them on an 80 by 24 terminal.
        {"goodjob", 1, 78, 1, 20, 2},
        {"gameover", 1, 78, 1, 20, 2},
        {"youwin", 1, 78, 1, 20, 2},
        {"gamestart", 1, 78, 1, 20, 2},
        {"instructions", 1, 78, 1, 22, 1},
        {"safebox", 3, 3, 3, 3, 1},
        {"powerup-shield", 1, 3, 1, 3, 2},
    };
    // A sprite added to the list without a row in this table fails here instead of going
    // unmeasured.
    ASSERT_EQ(static_cast<int>(sizeof cases / sizeof cases[0]), SPRITE_COUNT);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      const Sprite* loaded = sprite(c.label);
      ASSERT_NE(loaded, nullptr);
      EXPECT_GE(loaded->getWidth(), c.minWidth);
      EXPECT_LE(loaded->getWidth(), c.maxWidth);
      EXPECT_GE(loaded->getHeight(), c.minHeight);
      EXPECT_LE(loaded->getHeight(), c.maxHeight);
      EXPECT_GE(loaded->getFrameCount(), c.minFrames);
    }

    ASSERT_NE(sprite("hashtag"), nullptr);
    ASSERT_NE(sprite("hashtag-shield"), nullptr);
    // The first frames must differ, or picking up a shield would not show at once on the hero.
    EXPECT_NE(sprite("hashtag-shield")->getFrame(0).getString(),
              sprite("hashtag")->getFrame(0).getString());

    // The start screen names the keys it answers to.
    ASSERT_NE(sprite("gamestart"), nullptr);
    // Only the first frame is searched, so the hints have to be there from the start of the
    // animation.
    const std::string start = sprite("gamestart")->getFrame(0).getString();
    for (const char* hint : {"play", "instructions", "quit"}) {
      EXPECT_NE(start.find(hint), std::string::npos) << hint;
    }

    // Red is the hostile letters' colour and green the wildcard's: the shield powerup must
    // not be taken for either.
    ASSERT_NE(sprite("powerup-shield"), nullptr);
    EXPECT_NE(sprite("powerup-shield")->getColor(), 1);
    EXPECT_NE(sprite("powerup-shield")->getColor(), 2);
  });
}

TEST(Game, SpriteFilesAreCrLfTextWithAsManyFramesAsTheyDeclare) {
  std::vector<std::string> present;
  DIR* dir = opendir(spritesDir().c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* entry = readdir(dir)) {
    // Passes over "." and ".." along with hidden files.
    if (entry->d_name[0] != '.') {
      present.push_back(entry->d_name);
    }
  }
  closedir(dir);
  std::vector<std::string> listed;
  for (const SpriteFile& file : SPRITE_FILES) {
    listed.push_back(file.file);
  }
  // readdir() promises no order, so both lists are sorted before they are compared. The comparison
  // fails for a file in the folder that is not listed as well as for a listed one that is absent.
  std::sort(present.begin(), present.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(present, listed);

  for (const std::string& name : listed) {
    SCOPED_TRACE(name);
    const std::string text = readFile(spritesDir() + "/" + name);
    // Guards the subtraction below, which would wrap around for a text shorter than two
    // characters.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    int line = 1;
    int ends = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i++) {
      // Unsigned, so that a byte above 0x7f is reported as 128 to 255 and not as a negative
      // number.
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\r') {
        // This check and the one for line feeds work as a pair: each CR needs an LF after it and
        // each LF a CR before it, so either one alone is caught.
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a lone CR on line " << line;
      } else if (c == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF ends line " << line;
        // At a line feed, start still points at the first character of the line just ended. A line
        // that begins with "end" counts as the close of a frame.
        if (text.compare(start, 3, "end") == 0) {
          ends++;
        }
        start = i + 1;
        line++;
      } else {
        // Printable ASCII only: a tab or any byte of a multi-byte character fails here.
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e)
            << "byte " << static_cast<int>(c) << " on line " << line;
      }
    }
    // The loader stops after the declared count, so frames beyond it would go unseen.
    EXPECT_EQ(ends, declared(text, "frames"));
  }
}

std::string workingDir() {
  // getcwd() fills the buffer and ends the path with a NUL. The resize below cuts off the rest, so
  // "/tmp/a" comes back with a length of 6 instead of 4096. Empty if the call fails.
  std::string here(4096, '\0');
  if (getcwd(&here[0], here.size()) == nullptr) {
    return "";
  }
  here.resize(std::char_traits<char>::length(here.c_str()));
  return here;
}

void copyLfOnlySprites(const std::string& folder) {
  // The callback gets each file's name and bytes and returns the bytes to write; the name plays no
  // part, as all files are converted alike.
  copySprites(folder, [](const std::string&, const std::string& bytes) { return lfOnly(bytes); });
}

// Sprite files saved with line feeds alone (as an editor here does) loaded 0 of 17.
TEST(Game, SpriteFilesWithLineFeedsAloneLoadAsTheirCrLfOriginals) {
  runIsolated([] {
    copyLfOnlySprites(workingDir());
    loadResources();
    ResourceManager& resources = ResourceManager::getInstance();
    for (const SpriteFile& file : SPRITE_FILES) {
      SCOPED_TRACE(file.file);
      // Makes sure the copy really has no CR left; otherwise the test would compare two CR LF
      // files and prove nothing.
      ASSERT_EQ(readFile(std::string("sprites/") + file.file).find('\r'), std::string::npos);
      const Sprite* copy = resources.getSprite(file.label);
      ASSERT_NE(copy, nullptr);
      // The source file is loaded beside the copy under a label the game does not use, so both
      // sprites exist at once.
      ASSERT_EQ(resources.loadSprite(spritesDir() + "/" + file.file, "original"), 0);
      const Sprite* original = resources.getSprite("original");
      EXPECT_EQ(copy->getWidth(), original->getWidth());
      EXPECT_EQ(copy->getHeight(), original->getHeight());
      EXPECT_EQ(copy->getColor(), original->getColor());
      ASSERT_EQ(copy->getFrameCount(), original->getFrameCount());
      for (int i = 0; i < original->getFrameCount(); i++) {
        EXPECT_EQ(copy->getFrame(i).getString(), original->getFrame(i).getString()) << i;
      }
      // Frees the label for the next file. The pointer to the original must not be used after
      // this.
      ASSERT_EQ(resources.unloadSprite("original"), 0);
    }
  });
}

// Plays the same game, seed and keys twice, once with the game's own sprite files and once with
// copies that end their lines in line feeds alone: every level, boss and screen between them
// must look the same, cell by cell and colour by colour. (The built program plays on these very
// files: this shows more of it than running it does.)
TEST(Game, AGameWithLineFeedSpritesPlaysAsTheCrLfOneDoes) {
  // Made outside the loop because it must outlive both runs: each writes its pictures here, and
  // they are compared once both are done.
  const TempFolder folder("wordcatch-pictures");
  const std::string& out = folder.path();
  ASSERT_FALSE(out.empty());
  for (bool lf : {false, true}) {
    runScenario(
        [&](Terminal& terminal) {
          startGame(5);
          GameManager::getInstance().setFrameTime(33);
          if (lf) {
            copyLfOnlySprites(workingDir());
            loadResources();
          } else {
            loadGameSprites();
          }
          populateWorld();
          std::string pictures;
          // One entry holds the coloured cells, then the terminal's dump, then a form feed. The
          // form feed marks where an entry ends and is used below to cut out a single picture.
          const auto take = [&] { pictures += picture(terminal) + terminal.dump() + "\f"; };
          runFrames(3);
          take();
          terminal.typeChar('i');
          runFrames(3);
          take();
          // The second press goes back from the instructions to the title, where "p" starts the
          // game.
          terminal.typeChar('i');
          runFrames(3);
          terminal.typeChar('p');
          runFrames(3);
          take();
          for (VTermKey key : {VTERM_KEY_RIGHT, VTERM_KEY_DOWN, VTERM_KEY_RIGHT}) {
            terminal.typeKey(key);
            runFrames(2);
            take();
          }
          // Every level in turn, caught letter by letter, and the screens between them.
          LevelHandler* handler = LevelHandler::getInstance();
          std::vector<int> visited;
          // Ends when the handler is back at level 1, after the last level. The limit of 4000
          // frames turns a game that gets stuck into a failed check below instead of an endless
          // run.
          for (int frame = 0; frame < 4000 && handler->getLevel() != 1; frame++) {
            const int level = WorldManager::getInstance().getLevel();
            // Notes changes of level, not frames, so a level that lasts hundreds of frames appears
            // once, while one entered again later would appear twice.
            if (visited.empty() || visited.back() != level) {
              visited.push_back(level);
            }
            if (frame % 3 == 0) {
              // All 22 letters are announced every third frame, so the one a word needs is among
              // them and the hero need not be steered to it.
              for (char letter : std::string("WELCOMHIRDSBAXNUGYFTKZ")) {
                announceLetter(letter);
              }
            }
            runFrames(1);
            if (frame % 25 == 0) {
              take();
            }
          }
          // Ten levels in rising order, with none skipped or repeated. Without this, two runs that
          // stopped early at the same place would still look alike.
          EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
          EXPECT_EQ(handler->getLevel(), 1);
          writeFile(out + (lf ? "/lf.txt" : "/crlf.txt"), pictures);
        },
        ScenarioOptions{80, 24, 120});
  }
  const std::string crlfPictures = readFile(out + "/crlf.txt");
  const std::string lfPictures = readFile(out + "/lf.txt");
  // Two empty or very short recordings would also be equal, so at least 153,600 characters are
  // required before the comparison counts.
  ASSERT_GT(crlfPictures.size(), 20u * 24 * 80 * 4);
  // Can only match in the dump part of an entry: picture() puts a colour and a boldness character
  // after every glyph, which breaks up words.
  EXPECT_NE(crlfPictures.find("i  instructions"), std::string::npos);
  // On a difference, the first picture that differs, as each game showed it.
  size_t at = 0;
  // Stops at the first difference, or at the end of the shorter text when one is the beginning of
  // the other.
  while (at < crlfPictures.size() && at < lfPictures.size() && crlfPictures[at] == lfPictures[at]) {
    at++;
  }
  // Backs up to just after the last form feed, or to 0 within the first entry. For "AB\fCD\f"
  // against "AB\fCE\f" the difference is at 4 and the entry starts at 3, so "CD" and "CE" are
  // shown. One start serves both texts, since they agree up to the difference.
  const size_t start =
      crlfPictures.rfind('\f', at) == std::string::npos ? 0 : crlfPictures.rfind('\f', at) + 1;
  // Compared inside EXPECT_TRUE so that a failure prints the one differing entry and not both
  // recordings in full.
  EXPECT_TRUE(crlfPictures == lfPictures)
      << "CR LF:\n"
      << crlfPictures.substr(start, crlfPictures.find('\f', start) - start) << "\nLF:\n"
      << lfPictures.substr(start, lfPictures.find('\f', start) - start);
}
