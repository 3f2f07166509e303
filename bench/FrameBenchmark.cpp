// The cost of whole frames of the real loop (input, step, update, draw, swap), with curses on a
// pseudo-terminal whose output is read and counted: the game's levels at their busiest, and
// worlds of 1,000 and 5,000 drifting objects with the cost of the world's update and drawing
// apart. Each case runs under Google Benchmark in a process of its own.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/Harness.h"
#include "bench/Measures.h"
#include "bench/Play.h"
#include "engine/EventStep.h"
#include "engine/Frame.h"
#include "engine/GameManager.h"
#include "engine/GraphicsManager.h"
#include "engine/InputManager.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "tests/support/Terminal.h"

namespace {

// Keeps the figures of every run of the child's one benchmark: the median of the repetitions
// when there are several.
class Collector : public benchmark::BenchmarkReporter {
 public:
  explicit Collector(Figures& into) : figures(into) {}

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) {
        continue;
      }
      figures["cpu_us"] = run.GetAdjustedCPUTime();
      figures["real_us"] = run.GetAdjustedRealTime();
      figures["iterations"] = static_cast<double>(run.iterations);
      for (const auto& counter : run.counters) {
        figures[counter.first] = counter.second.value;
      }
    }
  }

 private:
  Figures& figures;
};

// Runs the one benchmark registered in this process and collects its figures.
void runRegistered(Figures& figures) {
  Collector collector(figures);
  benchmark::RunSpecifiedBenchmarks(&collector);
}

// Frames of a level from the moment it is current (after `warmUp` frames more).
Figures levelFrames(int level, bool lastPhase, int warmUp) {
  return inChild([=](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    const int objects = playLevel(level, lastPhase);
    GameManager& game = GameManager::getInstance();
    for (int i = 0; i < warmUp; i++) {
      game.runFrame();
    }
    const std::string name = "level/" + std::to_string(level) + (lastPhase ? "/last-phase" : "");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&](benchmark::State& state) {
                                   const long before = terminal.bytesWritten();
                                   for (auto _ : state) {
                                     game.runFrame();
                                   }
                                   // What curses wrote last may still be on its way.
                                   usleep(100000);
                                   state.counters["objects"] = static_cast<double>(
                                       WorldManager::getInstance().getAllObjects().getCount());
                                   state.counters["bytes_per_frame"] =
                                       static_cast<double>(terminal.bytesWritten() - before) /
                                       static_cast<double>(state.iterations());
                                 })
        ->Iterations(300)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    runRegistered(figures);
    figures["objects_at_start"] = objects;
  });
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
    // Every one moves, at least a cell every other frame in one direction.
    float dx = static_cast<float>(random() % 9 - 4) / 10.0f;
    if (dx > -0.5f && dx < 0.5f) {
      dx = dx < 0 ? -0.5f : 0.5f;
    }
    drifter->setXVelocity(dx);
    drifter->setYVelocity(static_cast<float>(random() % 5 - 2) / 10.0f);
    // Half of them solid (and never blocking one another), half passing through.
    drifter->setSolidness(i % 2 == 0 ? SOLID_NONBLOCKING : NOT_SOLID);
    drifter->setAltitude(i % 5);
  }
}

// Frames of a world of drifting objects, timing the world's update and drawing apart.
Figures worldFrames(int count) {
  return inChild([=](Figures& figures) {
    Terminal terminal;
    terminal.attach();
    terminal.discardOutput();
    GameManager& game = GameManager::getInstance();
    game.startUp(true, BENCH_SEED);
    game.setFrameTime(33);
    fillWorld(count);
    for (int i = 0; i < 5; i++) {
      game.runFrame();
    }
    const std::string name = "world/" + std::to_string(count);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&](benchmark::State& state) {
                                   WorldManager& world = WorldManager::getInstance();
                                   double update = 0;
                                   double draw = 0;
                                   for (auto _ : state) {
                                     // GameManager::runFrame, step by step.
                                     InputManager::getInstance().getInput();
                                     EventStep step;
                                     game.onEvent(&step);
                                     const double beforeUpdate = threadCpuMicros();
                                     world.update();
                                     const double beforeDraw = threadCpuMicros();
                                     world.draw();
                                     const double afterDraw = threadCpuMicros();
                                     GraphicsManager::getInstance().swapBuffers();
                                     update += beforeDraw - beforeUpdate;
                                     draw += afterDraw - beforeDraw;
                                   }
                                   const double frames = static_cast<double>(state.iterations());
                                   state.counters["update_us"] = update / frames;
                                   state.counters["draw_us"] = draw / frames;
                                   state.counters["objects"] =
                                       static_cast<double>(world.getAllObjects().getCount());
                                 })
        ->MinTime(1.0)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    runRegistered(figures);
  });
}

}  // namespace

std::vector<Measured> frameBenchmarks() {
  std::vector<Measured> all;
  all.push_back({"level 3", levelFrames(3, false, 0)});
  all.push_back({"level 9", levelFrames(9, false, 0)});
  all.push_back({"level 10", levelFrames(10, false, 0)});
  // The laser's letters cross the screen in about 75 frames; from then on it is at its fullest.
  all.push_back({"level 11 last phase", levelFrames(11, true, 150)});
  all.push_back({"world 1000", worldFrames(1000)});
  all.push_back({"world 5000", worldFrames(5000)});
  return all;
}
