#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/Tmux.h"

// The built program as a player meets it: the start screen, playing, giving up, and the
// README's pictures of it. Quitting is in SignalsTest.cpp, beside every other way out.

namespace {

// One row of the pane, blank when the pane has fewer rows.
std::string rowOf(const std::vector<std::string>& rows, int y) {
  return y >= 0 && y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : "";
}

// The characters of a row from a column on, padded with blanks past its end.
std::string textAt(const std::vector<std::string>& rows, int x, int y, int length) {
  std::string row = rowOf(rows, y);
  row.resize(static_cast<size_t>(x) + static_cast<size_t>(length), ' ');
  return row.substr(static_cast<size_t>(x), static_cast<size_t>(length));
}

bool shows(const std::vector<std::string>& rows, const std::string& text) {
  return joinRows(rows).find(text) != std::string::npos;
}

// The title picture, whichever of its frames is up, with the level display at 0.
bool showsTitle(const std::vector<std::string>& rows) {
  return rowOf(rows, 1).find("Level  0") != std::string::npos &&
         shows(rows, "##   ##  #####  ######  ######") &&
         shows(rows, "p  play      i  instructions      q  quit");
}

bool showsInstructions(const std::vector<std::string>& rows) {
  return shows(rows, "HOW TO PLAY") && !shows(rows, "##   ##  #####  ######  ######");
}

// The hero, the one '#' below the displays of the first level; (-1, -1) when there is none.
std::pair<int, int> heroOn(const std::vector<std::string>& rows) {
  for (int y = 3; y < static_cast<int>(rows.size()); y++) {
    const size_t x = rows[static_cast<size_t>(y)].find('#');
    if (x != std::string::npos) {
      return {static_cast<int>(x), y};
    }
  }
  return {-1, -1};
}

bool showsFirstLevel(const std::vector<std::string>& rows) {
  return rowOf(rows, 1).find("Level  1") != std::string::npos &&
         textAt(rows, 60, 1, 11) == "| WELCOME |";
}

// The rows of the README's picture that follows the line `caption`, trailing blanks cut, as many
// as the screen has; empty when there is no such picture.
std::vector<std::string> readmePicture(const std::string& caption) {
  std::istringstream readme(readFile(sourceDir() + "/README.md"));
  std::string line;
  while (std::getline(readme, line) && line != caption) {
  }
  if (!std::getline(readme, line) || !std::getline(readme, line) || line != "```text") {
    return {};
  }
  std::vector<std::string> rows;
  while (std::getline(readme, line) && line != "```") {
    rows.push_back(line);
  }
  return rows;
}

// The pane's rows as a picture in the README holds them: trailing blanks cut.
std::vector<std::string> trimmed(std::vector<std::string> rows) {
  for (std::string& row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
  }
  return rows;
}

// The built program in tmux, in a folder of its own that goes with it.
struct Game {
  Game() : session(WORDCATCH_BINARY, folder.path()) {}
  ~Game() {
    if (!session.exited()) {
      kill(session.pid(), SIGKILL);
    }
  }
  bool waitForTitle() { return session.waitFor(showsTitle, 10000); }
  std::string screen() { return joinRows(session.capture()); }

  PlayFolder folder;
  Tmux session;
};

}  // namespace

TEST(Playing, StartsIntoTheFrameLoopAndLogsItsStart) {
  const PlayFolder played;
  const std::string& folder = played.path();
  ASSERT_FALSE(folder.empty());
  Tmux session(WORDCATCH_BINARY, folder);
  const bool looping = session.waitFor(
      [&](const std::vector<std::string>&) {
        return readFile(folder + "/log.txt").find("GameManager::run: Game loop begins\n") !=
               std::string::npos;
      },
      10000);
  ASSERT_TRUE(looping) << readFile(folder + "/log.txt");
  EXPECT_FALSE(session.exited());
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  EXPECT_EQ(session.query("#{cursor_flag}"), "0");
  const std::string log = readFile(folder + "/log.txt");
  EXPECT_EQ(log.find(" Message: GameManager::startUp: Log Manager started\n"), 8u) << log;
  EXPECT_NE(log.find("GameManager::startUp: Resource Manager started\n"), std::string::npos);
  EXPECT_NE(log.find("ResourceManager::LoadSprite: Sprite loaded!\n"), std::string::npos);
  // Nothing of the log reaches the screen.
  const std::vector<std::string> rows = session.capture();
  EXPECT_EQ(joinRows(rows).find("Message"), std::string::npos) << joinRows(rows);
  kill(session.pid(), SIGKILL);
}

TEST(Playing, StartScreenShowsTheTitleAndTogglesTheInstructionsWithI) {
  Game game;
  ASSERT_FALSE(game.folder.path().empty());
  ASSERT_TRUE(game.waitForTitle()) << game.screen();
  EXPECT_FALSE(showsInstructions(game.session.capture()));

  game.session.sendKeys({"i"});
  EXPECT_TRUE(game.session.waitFor(showsInstructions)) << game.screen();
  EXPECT_NE(rowOf(game.session.capture(), 1).find("Level  0"), std::string::npos);

  game.session.sendKeys({"i"});
  EXPECT_TRUE(game.session.waitFor([](const std::vector<std::string>& rows) {
    return showsTitle(rows) && !shows(rows, "HOW TO PLAY");
  })) << game.screen();
}

TEST(Playing, PStartsTheFirstLevelWhereTheArrowKeysMoveTheHero) {
  Game game;
  ASSERT_FALSE(game.folder.path().empty());
  ASSERT_TRUE(game.waitForTitle()) << game.screen();
  game.session.sendKeys({"p"});
  ASSERT_TRUE(game.session.waitFor(showsFirstLevel)) << game.screen();

  const std::vector<std::string> rows = game.session.capture();
  const std::string screen = joinRows(rows);
  // The target word framed at the top right, the captured word framed and empty at the top
  // centre, the level display at the top left.
  EXPECT_EQ(textAt(rows, 61, 0, 9), "---------") << screen;
  EXPECT_EQ(textAt(rows, 60, 1, 11), "| WELCOME |") << screen;
  EXPECT_EQ(textAt(rows, 61, 2, 9), "---------") << screen;
  EXPECT_EQ(textAt(rows, 35, 0, 9), "---------") << screen;
  EXPECT_EQ(textAt(rows, 34, 1, 11), "|         |") << screen;
  EXPECT_EQ(textAt(rows, 35, 2, 9), "---------") << screen;
  EXPECT_NE(textAt(rows, 0, 1, 20).find("| Level  1  |"), std::string::npos) << screen;
  // The seven letters in a row, seven columns apart from column 18 on.
  EXPECT_EQ(textAt(rows, 18, 8, 43), "W      E      L      C      O      M      E") << screen;
  EXPECT_EQ(textAt(rows, 0, 8, 18), std::string(18, ' ')) << screen;
  EXPECT_EQ(heroOn(rows), std::make_pair(7, 11)) << screen;

  struct Step {
    const char* key;
    int x;
    int y;
  };
  const Step steps[] = {{"Right", 8, 11}, {"Down", 8, 12}, {"Left", 7, 12}, {"Up", 7, 11}};
  for (const Step& step : steps) {
    game.session.sendKeys({step.key});
    EXPECT_TRUE(game.session.waitFor([&](const std::vector<std::string>& now) {
      return heroOn(now) == std::make_pair(step.x, step.y);
    })) << step.key
        << "\n"
        << game.screen();
  }
}

TEST(Playing, GivingUpPlaysTheGameOverPictureAndReturnsToTheStartScreen) {
  Game game;
  ASSERT_FALSE(game.folder.path().empty());
  ASSERT_TRUE(game.waitForTitle()) << game.screen();
  game.session.sendKeys({"p"});
  ASSERT_TRUE(game.session.waitFor(showsFirstLevel)) << game.screen();

  game.session.sendKeys({"q"});
  EXPECT_TRUE(game.session.waitFor([](const std::vector<std::string>& rows) {
    // Words that are true for giving up as for being hit.
    return shows(rows, "######   ###   ##   ## #######") &&
           shows(rows, "back to the start screen - reached checkpoints are kept");
  })) << game.screen();
  EXPECT_TRUE(game.session.waitFor(showsTitle, 10000)) << game.screen();
  EXPECT_FALSE(game.session.exited());
}

TEST(Playing, TheReadmesPicturesAreWhatTheScreenShows) {
  const std::vector<std::string> start = readmePicture(
      "The start screen, as the real program draws it in an 80x24 terminal (taken "
      "with tmux):");
  const std::vector<std::string> instructions =
      readmePicture("The instructions, after pressing i:");
  const std::vector<std::string> level = readmePicture(
      "Level 1 after p, with the W and the E of WELCOME caught; the hero is the `#`:");
  ASSERT_EQ(start.size(), 24u);
  ASSERT_EQ(instructions.size(), 24u);
  ASSERT_EQ(level.size(), 24u);

  Game game;
  ASSERT_FALSE(game.folder.path().empty());
  // The title is animated: the README shows one of its pictures, which comes round in time.
  EXPECT_TRUE(game.session.waitFor(
      [&](const std::vector<std::string>& rows) { return trimmed(rows) == start; }, 10000))
      << game.screen();
  game.session.sendKeys({"i"});
  EXPECT_TRUE(game.session.waitFor([&](const std::vector<std::string>& rows) {
    return trimmed(rows) == instructions;
  })) << game.screen();
  // The first level as it opens: the same displays, with the level's number as the screen
  // shows it.
  game.session.sendKeys({"p"});
  ASSERT_TRUE(game.session.waitFor(showsFirstLevel)) << game.screen();
  const std::vector<std::string> rows = trimmed(game.session.capture());
  EXPECT_EQ(rows[0], level[0]);
  EXPECT_EQ(rows[1].substr(0, 20), level[1].substr(0, 20));
  EXPECT_EQ(rows[1].substr(59), level[1].substr(59));
}
