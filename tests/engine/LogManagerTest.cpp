#include "engine/LogManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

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
