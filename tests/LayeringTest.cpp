// Which folder of the tree may include which: the engine nothing of the game, the game's objects
// nothing of the program around them. The compiler cannot tell, since every target names headers
// from the top of the tree ("engine/Object.h", "gameplay/Hero.h").

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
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

// Every include of the C++ files in `folder` (a path from `top`) and its subfolders that names a
// file of the tree outside the allowed folders.
void check(const std::string& top, const std::string& folder,
           const std::vector<std::string>& allowed, Findings* findings) {
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const std::string& entry : entries(pathIn(top, folder))) {
    const std::string path = pathIn(folder, entry);
    if (isFolder(pathIn(top, path))) {
      check(top, path, allowed, findings);
      continue;
    }
    const size_t dot = entry.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : entry.substr(dot);
    if (extension != ".h" && extension != ".cpp") {
      continue;
    }
    std::ifstream source(pathIn(top, path));
    std::string line;
    for (int number = 1; std::getline(source, line); number++) {
      std::smatch include;
      if (!std::regex_search(line, include, INCLUDE)) {
        continue;
      }
      const std::string found = includedFile(top, folder, include[2], include[1] == "\"");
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
  }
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
