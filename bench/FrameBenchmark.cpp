// The cost of whole frames of the real loop (input, step, update, draw, swap) on a real
// pseudo-terminal, and the process's resident memory, for an empty world and a full one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/Event.h"
#include "engine/GameManager.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "tests/support/Terminal.h"

namespace {

// Kibibytes of a /proc/self/status field such as "VmRSS".
long statusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line[length] == ':') {
      return std::atol(line.c_str() + length + 1);
    }
  }
  return -1;
}

// Drifts about the screen and turns back at its edges, quietly.
class Drifter : public Object {
 public:
  int eventHandler(Event* event) override {
    if (event->getType() == "__out__") {
      setXVelocity(-getXVelocity());
      setYVelocity(-getYVelocity());
    }
    return 1;
  }
};

Sprite* dot() {
  static Sprite* sprite = [] {
    Sprite* made = new Sprite(1);
    made->setWidth(1);
    made->setHeight(1);
    made->addFrame(Frame(1, 1, "*"));
    return made;
  }();
  return sprite;
}

void fillWorld(int count) {
  for (int i = 0; i < count; i++) {
    Drifter* drifter = new Drifter;
    drifter->setSprite(dot());
    drifter->setPosition(
        Position(static_cast<int>(random() % 80), static_cast<int>(random() % 24)));
    drifter->setXVelocity(static_cast<float>(random() % 9 - 4) / 10.0f);
    drifter->setYVelocity(static_cast<float>(random() % 5 - 2) / 10.0f);
    // Half of them solid (and never blocking one another), half passing through.
    drifter->setSolidness(i % 2 == 0 ? SOLID_NONBLOCKING : NOT_SOLID);
    drifter->setAltitude(i % 5);
  }
}

void clearWorld() {
  const ObjectList all = WorldManager::getInstance().getAllObjects();
  for (ObjectListIterator walk = all.createIterator(); !walk.isDone(); walk.next()) {
    WorldManager::getInstance().markForDelete(walk.currentObject());
  }
  WorldManager::getInstance().update();
}

void frames(benchmark::State& state) {
  const long before = statusKib("VmRSS");
  fillWorld(static_cast<int>(state.range(0)));
  GameManager& game = GameManager::getInstance();
  for (auto _ : state) {
    game.runFrame();
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
  state.counters["rss_kib"] = static_cast<double>(statusKib("VmRSS"));
  state.counters["hwm_kib"] = static_cast<double>(statusKib("VmHWM"));
  state.counters["rss_added_kib"] = static_cast<double>(statusKib("VmRSS") - before);
  clearWorld();
}

}  // namespace

BENCHMARK(frames)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // The report goes where standard output pointed before the pseudo-terminal took it over.
  const int report = dup(STDOUT_FILENO);
  std::ofstream out("/dev/fd/" + std::to_string(report));

  // The game's own terminal: curses draws into a pseudo-terminal whose output is thrown away.
  Terminal terminal;
  terminal.attach();
  terminal.discardOutput();
  char dir[] = "/tmp/wordcatch-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
    return 1;
  }
  GameManager::getInstance().startUp(true, 1);
  out << "resident memory after start-up: " << statusKib("VmRSS") << " KiB\n";

  benchmark::Initialize(&argc, argv);
  benchmark::ConsoleReporter console;
  console.SetOutputStream(&out);
  console.SetErrorStream(&out);
  benchmark::RunSpecifiedBenchmarks(&console);
  benchmark::Shutdown();
  GameManager::getInstance().shutDown();
  return 0;
}
