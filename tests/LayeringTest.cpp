// Which folder of the tree may include which: the engine nothing of the game, the game's objects
// nothing of the program around them. The compiler cannot tell, since every target names headers
// from the top of the tree ("engine/Object.h", "gameplay/Hero.h"). And the terminal is one
// room: curses and the terminal's modes are the real terminal's alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

// A folder and the folders its files may include from, each with its trailing slash.
struct Layer {
  std::string folder;
  std::vector<std::string> allowed;
};

const Layer LAYERS[] = {
    {"engine", {"engine/"}},
    {"gameplay", {"engine/", "gameplay/"}},
    {"program", {"engine/", "gameplay/", "program/"}},
};

struct Findings {
  int repositoryIncludes = 0;      // includes that name a file of the tree
  std::vector<std::string> wrong;  // "engine/Box.cpp:3 includes gameplay/Hero.h"
};

std::string pathIn(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

bool isFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// "engine/Box.cpp:3 includes gameplay/Hero.h"
std::string wrongInclude(const std::string& path, int line, const std::string& included) {
  return path + ":" + std::to_string(line) + " includes " + included;
}

// The file of the tree under `top` that an include names, as a path from `top`; empty for one
// outside it (a system header). A quoted name is looked for beside the including file first, as
// the compiler does, then from the top, where every target's include path starts.
std::string includedFile(const std::string& top, const std::string& includerFolder,
                         const std::string& name, bool quoted) {
  std::vector<std::string> candidates;
  if (quoted) {
    candidates.push_back(pathIn(pathIn(top, includerFolder), name));
  }
  candidates.push_back(pathIn(top, name));
  for (const std::string& candidate : candidates) {
    if (isFile(candidate)) {
      const std::string found = canonical(candidate);
      if (found.compare(0, top.size() + 1, top + "/") == 0) {
        return found.substr(top.size() + 1);
      }
    }
  }
  return "";
}

// Calls `visit` with the path from `top` of every C++ file in `folder` (a path from `top`; empty
// for the top alone, without its folders) and, but for the top, its subfolders.
void forEachSource(const std::string& top, const std::string& folder,
                   const std::function<void(const std::string&)>& visit) {
  for (const std::string& entry : entries(pathIn(top, folder))) {
    const std::string path = folder.empty() ? entry : pathIn(folder, entry);
    if (isFolder(pathIn(top, path))) {
      if (!folder.empty()) {
        forEachSource(top, path, visit);
      }
      continue;
    }
    const size_t dot = entry.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : entry.substr(dot);
    if (extension == ".h" || extension == ".cpp") {
      visit(path);
    }
  }
}

// Every include of the C++ files in `folder` (a path from `top`) and its subfolders that names a
// file of the tree outside the allowed folders.
void check(const std::string& top, const std::string& folder,
           const std::vector<std::string>& allowed, Findings* findings) {
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  forEachSource(top, folder, [&](const std::string& path) {
    const std::string includerFolder = path.substr(0, path.rfind('/'));
    std::ifstream source(pathIn(top, path));
    std::string line;
    for (int number = 1; std::getline(source, line); number++) {
      std::smatch include;
      if (!std::regex_search(line, include, INCLUDE)) {
        continue;
      }
      const std::string found = includedFile(top, includerFolder, include[2], include[1] == "\"");
      if (found.empty()) {
        continue;
      }
      findings->repositoryIncludes++;
      bool inAllowed = false;
      for (const std::string& prefix : allowed) {
        inAllowed = inAllowed || found.compare(0, prefix.size(), prefix) == 0;
      }
      if (!inAllowed) {
        findings->wrong.push_back(wrongInclude(path, number, found));
      }
    }
  });
}

// The files that may speak to curses and set the terminal's modes.
const char* const TERMINAL_ROOM[] = {"engine/CursesConsole.h", "engine/CursesConsole.cpp"};

// The headers of curses and of the terminal's modes, and the calls that set a terminal up, read
// its description, change its modes or send it a picture.
const std::regex TERMINAL_HEADER(R"(^\s*#\s*include\s*[<"](n?curses|term|termios|termio)\.h[>"])");
const std::regex TERMINAL_CALL(
    R"(\b(initscr|newterm|endwin|setupterm|del_curterm|tigetstr|tigetnum|tigetflag|tiparm|)"
    R"(cbreak|nocbreak|raw|noraw|noecho|echo|nonl|keypad|nodelay|curs_set|mousemask|)"
    R"(def_prog_mode|reset_prog_mode|resizeterm|doupdate|wnoutrefresh|wrefresh|refresh|wgetch|)"
    R"(getch|tcgetattr|tcsetattr|cfmakeraw)\s*\()");

// The part of a line before a comment that starts on it.
std::string code(const std::string& line) {
  const size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

// Every include of a terminal header and every terminal call in the C++ files of `folder` (a
// path from `top`; empty for the top's own files) outside the terminal's room, as
// "engine/X.cpp:3 curses"; counts the files read.
void checkTerminal(const std::string& top, const std::string& folder,
                   std::vector<std::string>* wrong, int* filesRead) {
  forEachSource(top, folder, [&](const std::string& path) {
    for (const char* roomFile : TERMINAL_ROOM) {
      if (path == roomFile) {
        return;
      }
    }
    (*filesRead)++;
    std::ifstream source(pathIn(top, path));
    std::string line;
    for (int number = 1; std::getline(source, line); number++) {
      std::smatch found;
      const std::string text = code(line);
      if (std::regex_search(text, found, TERMINAL_HEADER) ||
          std::regex_search(text, found, TERMINAL_CALL)) {
        wrong->push_back(path + ":" + std::to_string(number) + " " + found[1].str());
      }
    }
  });
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

}  // namespace

TEST(Layering, NoFolderIncludesAHeaderOfAFolderAboveIt) {
  const std::string top = canonical(sourceDir());
  ASSERT_FALSE(top.empty());
  for (const Layer& layer : LAYERS) {
    SCOPED_TRACE(layer.folder);
    Findings findings;
    check(top, layer.folder, layer.allowed, &findings);
    // Each file includes at least its own header: none found means none read.
    EXPECT_GT(findings.repositoryIncludes, 0);
    EXPECT_TRUE(findings.wrong.empty()) << joined(findings.wrong);
  }
}

TEST(Layering, OnlyTheTerminalsRoomSpeaksToCursesOrSetsTheTerminalsModes) {
  // The terminal once lived in three rooms: its modes were taken by the graphics manager,
  // kept again by the input manager and put back by the signal treatments from capability
  // strings they read themselves.
  const std::string top = canonical(sourceDir());
  ASSERT_FALSE(top.empty());
  std::vector<std::string> wrong;
  int filesRead = 0;
  for (const char* folder : {"engine", "gameplay", "program"}) {
    checkTerminal(top, folder, &wrong, &filesRead);
  }
  checkTerminal(top, "", &wrong, &filesRead);  // game.cpp, at the top
  EXPECT_GT(filesRead, 50);
  EXPECT_TRUE(wrong.empty()) << joined(wrong);
  for (const char* roomFile : TERMINAL_ROOM) {
    EXPECT_TRUE(isFile(pathIn(top, roomFile))) << roomFile;
  }
}

TEST(Layering, ATerminalCallOutsideTheRoomIsFoundHoweverItIsWritten) {
  const TempFolder made{"wordcatch-terminal-room"};
  ASSERT_FALSE(made.path().empty());
  const std::string top = canonical(made.path());
  ASSERT_EQ(mkdir(pathIn(top, "engine").c_str(), 0700), 0);
  writeFile(top + "/engine/CursesConsole.cpp", "#include <curses.h>\nendwin();\n");
  writeFile(top + "/engine/Drawing.cpp",
            "#include \"engine/Drawing.h\"\n"
            "  #  include <ncurses.h>\n"
            "#include <termios.h>\n"
            "// endwin() in a comment is no call\n"
            "  tcsetattr (fd, TCSANOW, &modes);\n"
            "  keepKey(1);  // a name that only starts like one\n"
            "  wnoutrefresh(window); doupdate();\n");
  std::vector<std::string> wrong;
  int filesRead = 0;
  checkTerminal(top, "engine", &wrong, &filesRead);
  EXPECT_EQ(filesRead, 1);
  EXPECT_EQ(wrong, (std::vector<std::string>{
                       "engine/Drawing.cpp:2 ncurses", "engine/Drawing.cpp:3 termios",
                       "engine/Drawing.cpp:5 tcsetattr", "engine/Drawing.cpp:7 wnoutrefresh"}));
}

TEST(Layering, AnIncludeFromAboveIsFoundHoweverItIsWritten) {
  const TempFolder made{"wordcatch-layers"};
  ASSERT_FALSE(made.path().empty());
  const std::string top = canonical(made.path());
  for (const char* folder : {"engine", "engine/deeper", "gameplay", "program"}) {
    ASSERT_EQ(mkdir(pathIn(top, folder).c_str(), 0700), 0) << folder;
  }
  writeFile(top + "/game.h", "");
  writeFile(top + "/gameplay/Hero.h", "");
  writeFile(top + "/program/CommandLine.h", "");
  writeFile(top + "/engine/Object.h", "");
  writeFile(top + "/engine/Object.cpp",
            "#include \"engine/Object.h\"\n"
            "#include <vector>\n"
            "#include \"gameplay/Hero.h\"\n"
            "  #  include <program/CommandLine.h>\n"
            "#include \"../game.h\"\n");
  writeFile(top + "/engine/deeper/Part.h", "#include \"../../gameplay/Hero.h\"\n");
  writeFile(top + "/engine/notes.txt", "#include \"gameplay/Hero.h\"\n");
  Findings findings;
  check(top, "engine", {"engine/"}, &findings);
  EXPECT_EQ(findings.repositoryIncludes, 5);
  EXPECT_EQ(findings.wrong,
            (std::vector<std::string>{"engine/Object.cpp:3 includes gameplay/Hero.h",
                                      "engine/Object.cpp:4 includes program/CommandLine.h",
                                      "engine/Object.cpp:5 includes game.h",
                                      "engine/deeper/Part.h:1 includes gameplay/Hero.h"}));
}
