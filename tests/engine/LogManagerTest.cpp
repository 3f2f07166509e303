#include "engine/LogManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>

#include "tests/support/Scenario.h"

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

    const std::string text = readFile("log.txt");
    const std::regex shape(
        "(\\d\\d:\\d\\d:\\d\\d) Message: Test::one: 42 and text\n"
        "(\\d\\d:\\d\\d:\\d\\d) Message: runs on \\d\\d:\\d\\d:\\d\\d Message: two\n"
        "three\n"
        "stray\n"
        "\\d\\d:\\d\\d:\\d\\d Message: LogManager::shutDown: Log Manager shutting down\n");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
  });
}

TEST(LogManager, UnwritableLogIsReportedAndDropsLines) {
  runIsolated([] {
    ASSERT_EQ(mkdir("log.txt", 0755), 0);
    LogManager& log = LogManager::getInstance();
    EXPECT_EQ(log.startUp(true), -1);
    EXPECT_FALSE(log.isStarted());
    EXPECT_EQ(log.writeLog("lost\n"), 0);
    log.shutDown();
  });
}
