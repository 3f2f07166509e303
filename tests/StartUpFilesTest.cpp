#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/ResourceManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "game.h"
#include "gameplay/LevelHandler.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/Scenario.h"
#include "tests/support/SpriteFiles.h"
#include "tests/support/Tmux.h"
#include "tests/support/WorldQueries.h"

// The files the game finds where it starts: log.txt and the sprite files.

namespace {

std::string spritesDir() {
  return sourceDir() + "/sprites";
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

bool exists(const std::string& path) {
  struct stat entry {};
  return lstat(path.c_str(), &entry) == 0;
}

// Fills `folder`/sprites with the game's sprite files, each as `convert` makes it from the
// game's own; a file `convert` makes empty is left out.
void copySprites(
    const std::string& folder,
    const std::function<std::string(const std::string&, const std::string&)>& convert) {
  ASSERT_EQ(mkdir((folder + "/sprites").c_str(), 0755), 0);
  for (const SpriteFile& file : SPRITE_FILES) {
    const std::string bytes = convert(file.file, readFile(spritesDir() + "/" + file.file));
    if (!bytes.empty()) {
      writeFile(folder + "/sprites/" + file.file, bytes);
    }
  }
}

bool shows(const std::vector<std::string>& rows, const std::string& text) {
  return joinRows(rows).find(text) != std::string::npos;
}

bool showsTitle(const std::vector<std::string>& rows) {
  return rows.size() > 1 && rows[1].find("Level  0") != std::string::npos &&
         shows(rows, "p  play      i  instructions      q  quit");
}

// The built program in tmux, run by a plain shell that says how it ended, in a folder of its
// own that goes with it.
struct Game {
  // `before` and `after` go around the program on the shell's line.
  explicit Game(const std::function<void(const std::string&)>& prepare,
                const std::string& before = "", const std::string& after = "")
      : folder(makeFolder()) {
    prepare(folder);
    writeFile(folder + "/run.sh", before + "'" + std::string(WORDCATCH_BINARY) + "'" + after +
                                      "\necho \"game ended: $?\"\nexec sleep 60\n");
    session.reset(new Tmux("/bin/sh " + folder + "/run.sh", folder));
  }
  ~Game() {
    session.reset();
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  static std::string makeFolder() {
    char dir[] = "/tmp/wordcatch-start-XXXXXX";
    return mkdtemp(dir) != nullptr ? dir : "";
  }
  bool waitFor(const std::string& text, int timeoutMs = 10000) {
    return session->waitFor([&](const std::vector<std::string>& rows) { return shows(rows, text); },
                            timeoutMs);
  }
  std::string screen() { return joinRows(session->capture()); }

  std::string folder;
  std::unique_ptr<Tmux> session;
};

// The screen as the player sees it, with each cell's colour and boldness.
std::string picture(Terminal& terminal) {
  terminal.sync();
  std::string text;
  for (int y = 0; y < terminal.rowCount(); y++) {
    for (int x = 0; x < terminal.columns(); x++) {
      const Terminal::Cell cell = terminal.cell(x, y);
      text += cell.ch;
      text += static_cast<char>('0' + cell.color + 1);
      text += cell.bold ? 'B' : '-';
    }
    text += '\n';
  }
  return text;
}

}  // namespace

// A link named log.txt made the game empty or create the file it pointed to, and a pipe stopped
// it on a blank screen before it started. The game now plays without a log.
TEST(StartUpFiles, ALogThatIsNotAPlainFileIsLeftAloneAndTheGamePlaysWithoutIt) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> plant;
    std::function<void(const std::string&)> check;  // once the game has ended
  };
  const Case cases[] = {
      {"a link to another file",
       [](const std::string& folder) {
         writeFile(folder + "/notes.txt", "the player's notes\n");
         ASSERT_EQ(symlink("notes.txt", (folder + "/log.txt").c_str()), 0);
       },
       [](const std::string& folder) {
         EXPECT_EQ(readFile(folder + "/notes.txt"), "the player's notes\n");
       }},
      {"a link to nowhere",
       [](const std::string& folder) {
         ASSERT_EQ(symlink("created.txt", (folder + "/log.txt").c_str()), 0);
       },
       [](const std::string& folder) { EXPECT_FALSE(exists(folder + "/created.txt")); }},
      {"a pipe",
       [](const std::string& folder) { ASSERT_EQ(mkfifo((folder + "/log.txt").c_str(), 0644), 0); },
       [](const std::string& folder) {
         struct stat entry {};
         ASSERT_EQ(lstat((folder + "/log.txt").c_str(), &entry), 0);
         EXPECT_TRUE(S_ISFIFO(entry.st_mode));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game([&](const std::string& folder) {
      ASSERT_EQ(symlink(spritesDir().c_str(), (folder + "/sprites").c_str()), 0);
      c.plant(folder);
    });
    ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
    game.session->sendKeys({"p"});
    ASSERT_TRUE(game.waitFor("| WELCOME |")) << game.screen();
    game.session->sendKeys({"q"});  // gives up, back to the start screen
    ASSERT_TRUE(game.waitFor("reached checkpoints are kept")) << game.screen();
    ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
    game.session->sendKeys({"q"});
    ASSERT_TRUE(game.waitFor("game ended: 0")) << game.screen();
    c.check(game.folder);
  }
}

// A broken sprite file reached only the log, and the game ran without the sprite, exit status
// 0: without the hero's, nothing could be caught and nothing said why.
TEST(StartUpFiles, ASpriteFileThatFailsIsNamedWithItsLineBeforeTheGameStarts) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;  // empty: the file is missing, or a link to `link` when there is one
    const char* message;
    const char* link = nullptr;
  };
  const Case cases[] = {
      {"a missing file", "hashtag-spr.txt", "",
       "wordcatch: sprites/hashtag-spr.txt: Cannot be opened: No such file or directory"},
      {"a misspelt tag", "hashtag-spr.txt",
       "frames 1\r\nwidth 1\r\nheigth 1\r\ncolor yellow\r\n#\r\nend\r\n",
       "wordcatch: sprites/hashtag-spr.txt: line 3: Tag did not match"},
      {"a row too wide", "finalboss2-spr.txt",
       "frames 1\r\nwidth 2\r\nheight 2\r\ncolor red\r\nab\r\nabc\r\nend\r\n",
       "wordcatch: sprites/finalboss2-spr.txt: line 6: Line width 3, expected 2"},
      {"no frame after the header", "hashtag-spr.txt",
       "frames 1\r\nwidth 1\r\nheight 1\r\ncolor yellow",
       "wordcatch: sprites/hashtag-spr.txt: line 5: Line width -1, expected 1"},
      {"no frames declared", "safebox-spr.txt", "frames 0\r\nwidth 3\r\nheight 3\r\ncolor blue\r\n",
       "wordcatch: sprites/safebox-spr.txt: line 1: Frames 0, expected at least 1"},
      // Such a link once grew the game until memory ran out.
      {"a link to /dev/zero", "gamestart-spr.txt", "",
       "wordcatch: sprites/gamestart-spr.txt: line 1: Tag did not match", "/dev/zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game([&](const std::string& folder) {
      copySprites(folder, [&](const std::string& name, const std::string& bytes) {
        return name == c.file ? c.bytes : bytes;
      });
      if (c.link != nullptr) {
        ASSERT_EQ(symlink(c.link, (folder + "/sprites/" + c.file).c_str()), 0);
      }
    });
    ASSERT_TRUE(game.waitFor("game ended: 1")) << game.screen();
    const std::vector<std::string> rows = game.session->capture();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], c.message) << game.screen();
    EXPECT_EQ(rows[1], "game ended: 1") << game.screen();
    // It stopped before any manager started: no log was begun.
    EXPECT_FALSE(exists(game.folder + "/log.txt"));
  }
}

std::string workingDir() {
  std::string here(4096, '\0');
  if (getcwd(&here[0], here.size()) == nullptr) {
    return "";
  }
  here.resize(std::char_traits<char>::length(here.c_str()));
  return here;
}

void copyLfOnlySprites(const std::string& folder) {
  copySprites(folder, [](const std::string&, const std::string& bytes) { return lfOnly(bytes); });
}

// Sprite files saved with line feeds alone (as an editor here does) loaded 0 of 17.
TEST(StartUpFiles, SpriteFilesWithLineFeedsAloneLoadAsTheirCrLfOriginals) {
  runIsolated([] {
    copyLfOnlySprites(workingDir());
    loadResources();
    ResourceManager& resources = ResourceManager::getInstance();
    for (const SpriteFile& file : SPRITE_FILES) {
      SCOPED_TRACE(file.file);
      ASSERT_EQ(readFile(std::string("sprites/") + file.file).find('\r'), std::string::npos);
      const Sprite* copy = resources.getSprite(file.label);
      ASSERT_NE(copy, nullptr);
      ASSERT_EQ(resources.loadSprite(spritesDir() + "/" + file.file, "original"), 0);
      const Sprite* original = resources.getSprite("original");
      EXPECT_EQ(copy->getWidth(), original->getWidth());
      EXPECT_EQ(copy->getHeight(), original->getHeight());
      EXPECT_EQ(copy->getColor(), original->getColor());
      ASSERT_EQ(copy->getFrameCount(), original->getFrameCount());
      for (int i = 0; i < original->getFrameCount(); i++) {
        EXPECT_EQ(copy->getFrame(i).getString(), original->getFrame(i).getString()) << i;
      }
      ASSERT_EQ(resources.unloadSprite("original"), 0);
    }
  });
}

// Plays the same game, seed and keys twice, once with the game's own sprite files and once with
// copies that end their lines in line feeds alone: every level, boss and screen between them
// must look the same, cell by cell and colour by colour.
TEST(StartUpFiles, AGameWithLineFeedSpritesPlaysAsTheCrLfOneDoes) {
  char dir[] = "/tmp/wordcatch-pictures-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = dir;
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
          const auto take = [&] { pictures += picture(terminal) + terminal.dump() + "\f"; };
          runFrames(3);
          take();
          terminal.typeChar('i');
          runFrames(3);
          take();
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
          for (int frame = 0; frame < 4000 && handler->getLevel() != 1; frame++) {
            const int level = WorldManager::getInstance().getLevel();
            if (visited.empty() || visited.back() != level) {
              visited.push_back(level);
            }
            if (frame % 3 == 0) {
              for (char letter : std::string("WELCOMHIRDSBAXNUGYFTKZ")) {
                announceLetter(letter);
              }
            }
            runFrames(1);
            if (frame % 25 == 0) {
              take();
            }
          }
          EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
          EXPECT_EQ(handler->getLevel(), 1);
          writeFile(out + (lf ? "/lf.txt" : "/crlf.txt"), pictures);
        },
        ScenarioOptions{80, 24, 120});
  }
  const std::string crlfPictures = readFile(out + "/crlf.txt");
  const std::string lfPictures = readFile(out + "/lf.txt");
  std::system(("rm -rf '" + out + "'").c_str());
  ASSERT_GT(crlfPictures.size(), 20u * 24 * 80 * 4);
  EXPECT_NE(crlfPictures.find("i  instructions"), std::string::npos);
  // On a difference, the first picture that differs, as each game showed it.
  size_t at = 0;
  while (at < crlfPictures.size() && at < lfPictures.size() && crlfPictures[at] == lfPictures[at]) {
    at++;
  }
  const size_t start =
      crlfPictures.rfind('\f', at) == std::string::npos ? 0 : crlfPictures.rfind('\f', at) + 1;
  EXPECT_TRUE(crlfPictures == lfPictures)
      << "CR LF:\n"
      << crlfPictures.substr(start, crlfPictures.find('\f', start) - start) << "\nLF:\n"
      << lfPictures.substr(start, lfPictures.find('\f', start) - start);
}

// The built program with the line-feed copies shows its screens as ever.
TEST(StartUpFiles, TheGameStartsAndPlaysWithLineFeedSpriteFiles) {
  Game game([](const std::string& folder) { copyLfOnlySprites(folder); });
  ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
  game.session->sendKeys({"i"});
  ASSERT_TRUE(game.waitFor("HOW TO PLAY")) << game.screen();
  game.session->sendKeys({"i", "p"});
  ASSERT_TRUE(game.waitFor("| WELCOME |")) << game.screen();
  ASSERT_TRUE(game.waitFor("W      E      L      C      O      M      E")) << game.screen();
  // The hero's '#' at its start on the eleventh row.
  EXPECT_TRUE(game.session->waitFor([](const std::vector<std::string>& rows) {
    return rows.size() > 11 && rows[11].size() > 7 && rows[11][7] == '#';
  })) << game.screen();
  game.session->sendKeys({"q"});
  ASSERT_TRUE(game.waitFor("reached checkpoints are kept")) << game.screen();
  ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
  game.session->sendKeys({"q"});
  EXPECT_TRUE(game.waitFor("game ended: 0")) << game.screen();
  EXPECT_NE(readFile(game.folder + "/log.txt").find("Sprite loaded!"), std::string::npos);
}

// Shut-down closed standard error, so what the address sanitizer reports at exit (leaks above
// all) was lost. Its exit statistics stand in for such a report here.
TEST(StartUpFiles, WhatIsReportedAtExitReachesTheGamesStandardError) {
#ifndef WORDCATCH_UNDER_ASAN
  GTEST_SKIP() << "only the address sanitizer's build reports at exit";
#endif
  Game game(
      [](const std::string& folder) {
        ASSERT_EQ(symlink(spritesDir().c_str(), (folder + "/sprites").c_str()), 0);
      },
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}atexit=1\" ", " 2>errors.txt");
  ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
  game.session->sendKeys({"q"});
  ASSERT_TRUE(game.waitFor("game ended: 0")) << game.screen();
  const std::string errors = readFile(game.folder + "/errors.txt");
  EXPECT_NE(errors.find("AddressSanitizer exit stats"), std::string::npos) << errors;
  EXPECT_EQ(readFile(game.folder + "/log.txt").find("AddressSanitizer"), std::string::npos);
}
