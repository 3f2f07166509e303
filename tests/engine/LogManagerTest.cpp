#include "engine/LogManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Scenario.h"

namespace {

// Whether the line is "hh:mm:ss Message: " followed by the text.
bool stampedAs(const std::string& line, const std::string& text) {
  if (line.size() < 18) {
    return false;
  }
  for (int i : {0, 1, 3, 4, 6, 7}) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
      return false;
    }
  }
  return line[2] == ':' && line[5] == ':' && line.substr(8) == " Message: " + text;
}

}  // namespace

TEST(LogManager, EntriesCarryTheTimeAndTheCallersText) {
  runIsolated([] {
    {
      FILE* old = std::fopen("log.txt", "w");
      std::fputs("last run's text\n", old);
      std::fclose(old);
    }
    LogManager& log = LogManager::getInstance();
    ASSERT_EQ(log.startUp(true), 0);
    EXPECT_EQ(readFile("log.txt"), "");  // emptied before the first entry
    EXPECT_EQ(log.writeLog("Test::one: %d and %s\n", 42, "text"), 23);
    log.writeLog("runs on ");
    log.writeLog("two\nthree\n");
    std::fputs("stray\n", stderr);  // standard error now ends up in the log too
    log.shutDown();
    EXPECT_EQ(log.writeLog("after the end\n"), 0);

    // Each entry starts with the time of day: eight characters "hh:mm:ss".
    const std::string text = readFile("log.txt");
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
      lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_TRUE(stampedAs(lines[0], "Test::one: 42 and text")) << lines[0];
    ASSERT_GT(lines[1].size(), 27u);
    EXPECT_TRUE(stampedAs(lines[1].substr(0, 26), "runs on ")) << lines[1];
    EXPECT_TRUE(stampedAs(lines[1].substr(26), "two")) << lines[1];
    EXPECT_EQ(lines[2], "three");
    EXPECT_EQ(lines[3], "stray");
    EXPECT_TRUE(stampedAs(lines[4], "LogManager::shutDown: Log Manager shutting down")) << lines[4];
    EXPECT_EQ(text.back(), '\n');
  });
}

// Anyone who can write the game's folder can put something else under the log's name: a link
// made the game empty or create the file it pointed to, a second name emptied that file, and a
// pipe stopped the game before it started. The game then runs without a log instead, and so it
// does when the log cannot be opened at all (a folder of that name).
TEST(LogManager, TimeStringIsHoursMinutesSeconds) {
  const std::string text = getTimeString();
  ASSERT_EQ(text.size(), 8u);
  for (int i : {0, 1, 3, 4, 6, 7}) {
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
  }
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[5], ':');
  EXPECT_LT(std::strtol(text.substr(0, 2).c_str(), nullptr, 10), 24);
}

TEST(LogManager, TakesOnlyARegularFileOfItsOwnAndNeverWaits) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::function<void()> check;  // after the run
  };
  const auto untouched = [] { EXPECT_EQ(readFile("other.txt"), "the player's own file\n"); };
  const auto writeOther = [] {
    FILE* other = std::fopen("other.txt", "w");
    std::fputs("the player's own file\n", other);
    std::fclose(other);
  };
  const Case cases[] = {
      {"a link to another file",
       [&] {
         writeOther();
         ASSERT_EQ(symlink("other.txt", "log.txt"), 0);
       },
       untouched},
      {"a link to nowhere", [] { ASSERT_EQ(symlink("missing.txt", "log.txt"), 0); },
       [] {
         struct stat missing {};
         EXPECT_NE(lstat("missing.txt", &missing), 0);
       }},
      {"a second name of another file",
       [&] {
         writeOther();
         ASSERT_EQ(link("other.txt", "log.txt"), 0);
       },
       untouched},
      {"a folder", [] { ASSERT_EQ(mkdir("log.txt", 0755), 0); }, [] {}},
      {"a pipe nobody reads", [] { ASSERT_EQ(mkfifo("log.txt", 0644), 0); }, [] {}},
      {"a pipe someone reads",
       [] {
         ASSERT_EQ(mkfifo("log.txt", 0644), 0);
         const int reader = open("log.txt", O_RDONLY | O_NONBLOCK);
         ASSERT_GE(reader, 0);
         static_cast<void>(reader);  // left open, so that the pipe has a reader all along
       },
       [] {
         char got[16];
         const int reader = open("log.txt", O_RDONLY | O_NONBLOCK);
         EXPECT_LE(read(reader, got, sizeof got), 0);
         close(reader);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runIsolated(
        [&c] {
          c.plant();
          struct stat before {};
          ASSERT_EQ(lstat("log.txt", &before), 0);
          LogManager& log = LogManager::getInstance();
          EXPECT_EQ(log.startUp(true), -1);
          EXPECT_FALSE(log.isStarted());
          EXPECT_EQ(log.writeLog("GameManager::startUp: Log Manager started\n"), 0);
          std::fputs("stray\n", stderr);
          log.shutDown();
          c.check();
          // The name is left as it was found.
          struct stat after {};
          ASSERT_EQ(lstat("log.txt", &after), 0);
          EXPECT_EQ(after.st_mode, before.st_mode);
          EXPECT_EQ(after.st_ino, before.st_ino);
        },
        10);
  }
}

// Shut-down used to close standard error, so what the sanitizers report at exit was lost.
TEST(LogManager, StandardErrorGoesToTheLogWhileItRunsAndBackAfterwards) {
  struct Case {
    const char* name;
    bool logOpens;
  };
  for (const Case c : {Case{"with a log", true}, Case{"without a log", false}}) {
    SCOPED_TRACE(c.name);
    runIsolated([c] {
      // This file stands for the terminal the game was started from.
      const int terminal = open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(terminal, 0);
      ASSERT_EQ(dup2(terminal, STDERR_FILENO), STDERR_FILENO);
      close(terminal);
      if (!c.logOpens) {
        ASSERT_EQ(mkdir("log.txt", 0755), 0);
      }
      LogManager& log = LogManager::getInstance();
      EXPECT_EQ(log.startUp(true), c.logOpens ? 0 : -1);
      log.writeLog("Test::entry: one\n");
      std::fputs("stray line\n", stderr);
      const char raw[] = "written straight to the descriptor\n";
      EXPECT_EQ(write(STDERR_FILENO, raw, std::strlen(raw)),
                static_cast<ssize_t>(std::strlen(raw)));
      log.writeLog("Test::entry: two\n");
      log.shutDown();
      std::fputs("after the game\n", stderr);
      EXPECT_EQ(readFile("terminal.txt"), "after the game\n");
      if (c.logOpens) {
        const std::string text = readFile("log.txt");
        EXPECT_NE(text.find("Test::entry: one\nstray line\nwritten straight to the "
                            "descriptor\n"),
                  std::string::npos)
            << text;
        EXPECT_LT(text.find("descriptor\n"), text.find("Test::entry: two")) << text;
      }
      // The log manager can be started again, and gives standard error back again.
      if (!c.logOpens) {
        ASSERT_EQ(rmdir("log.txt"), 0);
      }
      EXPECT_EQ(log.startUp(true), 0);
      std::fputs("second run\n", stderr);
      log.shutDown();
      std::fputs("after the second\n", stderr);
      EXPECT_EQ(readFile("terminal.txt"), "after the game\nafter the second\n");
      EXPECT_NE(readFile("log.txt").find("second run\n"), std::string::npos);
    });
  }
}
