#include "tests/support/ShellSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// What the game left behind, asked of the shell once it has ended: its exit status and the
// terminal's input modes. The markers are spelled in pieces so that the typed command line
// itself never shows them.
const char REPORT[] =
    "echo \"st\"\"atus=$?\"; stty -a | tr \";\" \"\\n\" "
    "| grep -o -E \"(^| )-?(icanon|echo)( |$)\" | tr -d \" \\n\"; echo; echo \"do\"\"ne\"";

}  // namespace

const char SHELL[] = "env PS1='$ ' bash --norc --noprofile -i";

void startGameFromShell(Tmux& session, const std::string& prefix, const std::string& suffix) {
  session.sendKeys({prefix + WORDCATCH_BINARY + suffix, "Enter"});
}

std::string paneText(Tmux& session) {
  return joinRows(session.capture(false, true));
}

bool paneShows(Tmux& session, const std::string& wanted, int timeoutMs) {
  return session.waitFor(
      [&](const std::vector<std::string>&) {
        return paneText(session).find(wanted) != std::string::npos;
      },
      timeoutMs);
}

void expectRestoredAfter(Tmux& session, const std::string& wantedStatus) {
  ASSERT_TRUE(session.waitFor([&](const std::vector<std::string>&) {
    return session.query("#{alternate_on}") == "0";
  })) << paneText(session);
  session.sendKeys({REPORT, "Enter"});
  ASSERT_TRUE(paneShows(session, "done")) << paneText(session);
  const std::string after = paneText(session);
  EXPECT_NE(after.find("status=" + wantedStatus), std::string::npos) << after;
  EXPECT_NE(after.find("icanonecho"), std::string::npos) << after;  // neither -icanon nor -echo
  EXPECT_EQ(session.query("#{alternate_on}"), "0");
  EXPECT_EQ(session.query("#{cursor_flag}"), "1");
  EXPECT_EQ(session.query("#{keypad_cursor_flag}"), "0");
  EXPECT_EQ(session.query("#{mouse_standard_flag}"), "0");
}

std::string plainShell(const std::string& before) {
  return "exec sh -c '" + before + "stty -a; echo ----; \"" + WORDCATCH_BINARY +
         "\"; echo status=$?; stty -a; echo done; exec sleep 100000'";
}

std::string between(const std::string& screen, const std::string& from, const std::string& to) {
  size_t start = 1;
  if (!from.empty()) {
    const size_t line = screen.find("\n" + from);
    if (line == std::string::npos) {
      return "";
    }
    start = screen.find('\n', line + 1) + 1;
  }
  const size_t end = screen.find("\n" + to, start - 1);
  return end == std::string::npos ? "" : screen.substr(start, end + 1 - start);
}

void expectAsItWas(Tmux& session, const std::string& wantedStatus) {
  // Keys still arriving after the game has gone are echoed by the terminal, anywhere in the
  // shell's report: the status is looked for at a line's end, and the modes after the game
  // are read from the pane's terminal itself rather than from the screen.
  ASSERT_TRUE(paneShows(session, "done\n", 10000)) << paneText(session);
  const std::string screen = "\n" + paneText(session);
  EXPECT_NE(screen.find("status=" + wantedStatus + "\n"), std::string::npos) << screen;
  const std::string before = between(screen, "", "----");
  EXPECT_NE(before.find(" icanon"), std::string::npos) << screen;
  EXPECT_EQ(paneTerminalModes(session), before);
  const char* flags[][2] = {{"#{alternate_on}", "0"},       {"#{cursor_flag}", "1"},
                            {"#{keypad_cursor_flag}", "0"}, {"#{keypad_flag}", "0"},
                            {"#{mouse_any_flag}", "0"},     {"#{mouse_standard_flag}", "0"}};
  for (const auto& flag : flags) {
    EXPECT_EQ(session.query(flag[0]), flag[1]) << flag[0];
  }
}

int gamePid(Tmux& session) {
  const std::string shell = std::to_string(session.pid());
  int pid = 0;
  session.waitFor([&](const std::vector<std::string>&) {
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    return static_cast<bool>(children >> pid);
  });
  return pid;
}

std::string quoted(const std::string& word) {
  std::string text = "'";
  for (char ch : word) {
    text += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return text + "'";
}

std::string paneTerminalModes(Tmux& session, const std::string& filter) {
  const std::string command = "env -u COLUMNS stty -a < " + session.query("#{pane_tty}") + filter;
  std::string modes;
  FILE* stty = popen(command.c_str(), "r");
  if (stty != nullptr) {
    char chunk[256];
    while (fgets(chunk, sizeof chunk, stty) != nullptr) {
      modes += chunk;
    }
    pclose(stty);
  }
  return modes;
}
