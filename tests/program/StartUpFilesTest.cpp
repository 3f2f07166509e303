#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/ShellSession.h"
#include "tests/support/SpriteCopies.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Tmux.h"

// The files the built game finds where it starts: log.txt, the sprite files, and a folder
// without them.

namespace {

std::string spritesDir() {
  return sourceDir() + "/sprites";
}

bool exists(const std::string& path) {
  struct stat entry {};
  return lstat(path.c_str(), &entry) == 0;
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
      : folder(made.path()) {
    prepare(folder);
    writeFile(folder + "/run.sh", before + quoted(WORDCATCH_BINARY) + after +
                                      "\necho \"game ended: $?\"\nexec sleep 60\n");
    session.reset(new Tmux("/bin/sh " + quoted(folder + "/run.sh"), folder));
  }
  bool waitFor(const std::string& text, int timeoutMs = 10000) {
    return session->waitFor([&](const std::vector<std::string>& rows) { return shows(rows, text); },
                            timeoutMs);
  }
  std::string screen() { return joinRows(session->capture()); }

  const TempFolder made{"wordcatch-start"};
  std::string folder;
  std::unique_ptr<Tmux> session;
};

}  // namespace

// A link named log.txt made the game empty or create the file it pointed to, and a pipe stopped
// it on a blank screen before it started. The game now plays without a log, as it does when the
// log cannot be opened at all, and nothing meant for the log reaches the screen.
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
      {"a folder",
       [](const std::string& folder) { ASSERT_EQ(mkdir((folder + "/log.txt").c_str(), 0755), 0); },
       [](const std::string& folder) { EXPECT_TRUE(entries(folder + "/log.txt").empty()); }},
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
    EXPECT_EQ(game.screen().find("Message"), std::string::npos) << game.screen();
    game.session->sendKeys({"q"});  // gives up, back to the start screen
    ASSERT_TRUE(game.waitFor("reached checkpoints are kept")) << game.screen();
    ASSERT_TRUE(game.session->waitFor(showsTitle, 10000)) << game.screen();
    game.session->sendKeys({"q"});
    ASSERT_TRUE(game.waitFor("game ended: 0")) << game.screen();
    EXPECT_EQ(game.session->query("#{alternate_on}"), "0");
    EXPECT_EQ(game.session->query("#{cursor_flag}"), "1");
    c.check(game.folder);
  }
}

// Two games in one folder at once (two terminals of one player) used to share log.txt: the one
// started second emptied it under the first, and each wrote at its own place in it, so that
// the log came out with holes of NUL bytes. The first keeps its log whole; the second plays
// without one and leaves it alone.
TEST(StartUpFiles, TwoGamesInOneFolderAtOnceLeaveTheFirstOnesLogWhole) {
  const TempFolder made("wordcatch-two");
  const std::string& folder = made.path();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(linkSprites(folder));
  const std::string game = quoted(WORDCATCH_BINARY) + "; echo \"game ended: $?\"; exec sleep 60";
  Tmux first("/bin/sh -c " + quoted(game), folder);
  ASSERT_TRUE(first.waitFor(showsTitle, 10000)) << joinRows(first.capture());
  // Each time the instructions show, the log gets their whole picture.
  const auto toggle = [](Tmux& session) {
    session.sendKeys({"i"});
    ASSERT_TRUE(session.waitFor(
        [](const std::vector<std::string>& rows) { return shows(rows, "HOW TO PLAY"); }, 10000));
    session.sendKeys({"i"});
    ASSERT_TRUE(session.waitFor(showsTitle, 10000));
  };
  for (int i = 0; i < 4; i++) {
    toggle(first);
  }
  {
    // The second game comes and goes while the first plays on.
    Tmux second("/bin/sh -c " + quoted(game), folder);
    ASSERT_TRUE(second.waitFor(showsTitle, 10000)) << joinRows(second.capture());
    toggle(second);
    second.sendKeys({"q"});
    EXPECT_TRUE(second.waitFor(
        [](const std::vector<std::string>& rows) { return shows(rows, "game ended: 0"); }, 10000))
        << joinRows(second.capture());
  }
  for (int i = 0; i < 2; i++) {
    toggle(first);
  }
  first.sendKeys({"q"});
  EXPECT_TRUE(first.waitFor(
      [](const std::vector<std::string>& rows) { return shows(rows, "game ended: 0"); }, 10000))
      << joinRows(first.capture());
  const std::string log = readFile(folder + "/log.txt");
  EXPECT_EQ(log.find('\0'), std::string::npos) << log.size() << " bytes";
  std::vector<std::string> lines;
  size_t loops = 0;
  size_t instructions = 0;
  for (size_t start = 0; start < log.size();) {
    const size_t end = log.find('\n', start);
    lines.push_back(log.substr(start, end - start));
    if (lines.back().find("GameManager::run: Game loop begins") != std::string::npos) {
      loops++;
    }
    if (lines.back().find("Switching to instructions screen") != std::string::npos) {
      instructions++;
    }
    start = end == std::string::npos ? log.size() : end + 1;
  }
  ASSERT_GT(lines.size(), 2u);
  EXPECT_NE(lines.front().find("GameManager::startUp: Log Manager started"), std::string::npos);
  EXPECT_NE(lines.back().find("LogManager::shutDown: Log Manager shutting down"),
            std::string::npos);
  EXPECT_EQ(loops, 1u);
  EXPECT_EQ(instructions, 6u);  // the first game's, and only those
  EXPECT_EQ(entries(folder), (std::vector<std::string>{"log.txt", "sprites"}));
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
      {"wider than any terminal", "hashtag-spr.txt",
       "frames 1\r\nwidth 1001\r\nheight 1\r\ncolor yellow\r\n#\r\nend\r\n",
       "wordcatch: sprites/hashtag-spr.txt: line 2: Width 1001, expected at most 1000"},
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

TEST(StartUpFiles, RunFromTheWrongFolderNamesIt) {
  PlayFolder folder(false);
  Tmux session(SHELL, folder.path());
  startGameFromShell(session);
  ASSERT_TRUE(paneShows(session, "wordcatch: ")) << paneText(session);
  expectRestoredAfter(session, "1");
  const std::string screen = paneText(session);
  EXPECT_NE(screen.find("no sprites/ folder in " + folder.path()), std::string::npos) << screen;
  EXPECT_NE(screen.find("bash scripts/play"), std::string::npos) << screen;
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
