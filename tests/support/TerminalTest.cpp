#include "tests/support/Terminal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/Scenario.h"

// What this process writes comes back from sync() as the terminal passed it on, once, and
// reaches the screen.
TEST(Terminal, SyncHandsBackWhatWasWrittenSinceTheLastOne) {
  runScenario([](Terminal& terminal) {
    terminal.sync();
    const std::string first = "one\n";
    ASSERT_EQ(write(STDOUT_FILENO, first.data(), first.size()), 4);
    EXPECT_EQ(terminal.sync(), "one\r\n");  // the terminal ends lines with CR LF
    const std::string second = "\033[1;31mtwo";
    ASSERT_EQ(write(STDOUT_FILENO, second.data(), second.size()), 10);
    EXPECT_EQ(terminal.sync(), second);
    EXPECT_EQ(terminal.sync(), "");
    EXPECT_EQ(terminal.row(0).substr(0, 3), "one");
    const std::vector<Terminal::Cell> cells = terminal.cells();
    ASSERT_EQ(cells.size(), 80U * 24U);
    EXPECT_EQ(cells[80], (Terminal::Cell{'t', 1, true}));
    EXPECT_EQ(cells[0], (Terminal::Cell{'o', -1, false}));
  });
}

// A program started on the terminal draws on its screen, and every byte it writes is counted.
TEST(Terminal, SpawnedProgramIsShownAndCounted) {
  runIsolated([] {
    Terminal terminal;
    const pid_t pid = terminal.spawn("/bin/sh", {"-c", "printf 'up\\nand running'; sleep 30"}, "/");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(terminal.waitForScreen({"up", "and running"}, 10000)) << terminal.dump();
    EXPECT_EQ(terminal.row(1).substr(0, 11), "and running");
    EXPECT_EQ(terminal.bytesWritten(), 15);  // the line end comes out as CR LF
    EXPECT_FALSE(terminal.waitForScreen({"never shown"}, 100));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  });
}
