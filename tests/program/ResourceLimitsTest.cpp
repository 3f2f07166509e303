#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/PlayFolder.h"
#include "tests/support/ShellSession.h"
#include "tests/support/Tmux.h"

// The limits a shell can set on the game (ulimit) do not end it.

TEST(ResourceLimits, AFullLogDoesNotEndTheGame) {
  // A file size limit used to end the game with its signal once the log reached it.
  PlayFolder folder;
  Tmux session(plainShell("ulimit -f 8; "), folder.path());  // 8 blocks of 512 bytes
  ASSERT_TRUE(paneShows(session, "Level  0")) << paneText(session);
  session.sendKeys({"p"});
  ASSERT_TRUE(paneShows(session, "WELCOME")) << paneText(session);
  const std::string log = folder.path() + "/log.txt";
  EXPECT_TRUE(session.waitFor(
      [&](const std::vector<std::string>&) { return readFile(log).size() >= 4096; }, 10000));
  EXPECT_EQ(readFile(log).size(), 4096u);
  EXPECT_EQ(session.query("#{alternate_on}"), "1");
  session.sendKeys({"q"});
  ASSERT_TRUE(paneShows(session, "Level  0", 10000)) << paneText(session);
  session.sendKeys({"q"});
  expectAsItWas(session, "0");
}
