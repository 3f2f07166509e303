/*
 * Runs the built program in a tmux session and judges it from outside, by its log file, its screen
 * and the terminal modes it sets. The program works in a temporary folder, so its log.txt lands
 * there and not in the source tree.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Scenario.h"
#include "tests/support/Tmux.h"

namespace {

// A fresh folder holding the game's sprites, to run the built program in.
std::string gameFolder() {
  // A writable array, because mkdtemp() replaces the six X's in place.
  char dir[] = "/tmp/wordcatch-play-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    return "";
  }
  const std::string folder = dir;
  const std::string sprites = folder + "/sprites";
  if (symlink((sourceDir() + "/sprites").c_str(), sprites.c_str()) != 0) {
    return "";
  }
  return folder;
}

}  // namespace

TEST(BlackBox, StartsIntoTheFrameLoopAndLogsItsStart) {
  const std::string folder = gameFolder();
  ASSERT_FALSE(folder.empty());
  Tmux session(WORDCATCH_BINARY, folder);
  const bool looping = session.waitFor(
      [&](const std::vector<std::string>&) {
        // The screen rows passed in are ignored: the log is what tells that the loop has begun.
        return readFile(folder + "/log.txt").find("GameManager::run: Game loop begins\n") !=
               std::string::npos;
      },
      10000);
  ASSERT_TRUE(looping) << readFile(folder + "/log.txt");
  EXPECT_FALSE(session.exited());
  // tmux reports 1 while the alternate screen is in use, and 0 for a hidden cursor.
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  EXPECT_EQ(session.query("#{cursor_flag}"), "0");
  const std::string log = readFile(folder + "/log.txt");
  // Only eight characters come before this message, so it belongs to the log's first line.
  EXPECT_EQ(log.find(" Message: GameManager::startUp: Log Manager started\n"), 8u) << log;
  EXPECT_NE(log.find("GameManager::startUp: Resource Manager started\n"), std::string::npos);
  EXPECT_NE(log.find("ResourceManager::LoadSprite: Sprite loaded!\n"), std::string::npos);
  // Nothing of the log reaches the screen.
  const std::vector<std::string> rows = session.capture();
  EXPECT_EQ(joinRows(rows).find("Message"), std::string::npos) << joinRows(rows);
  kill(session.pid(), SIGKILL);
  // Removes the sprites link itself, not the source folder it points to.
  std::system(("rm -rf '" + folder + "'").c_str());
}
