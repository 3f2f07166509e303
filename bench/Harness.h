#ifndef BENCH_HARNESS_H
#define BENCH_HARNESS_H

#include <functional>
#include <map>
#include <string>

// Figures a measurement hands back, by name.
using Figures = std::map<std::string, double>;

// Runs the body in a forked process of its own, in a fresh working directory that holds a link
// to the game's sprites, and returns the figures it put into its argument. The managers,
// curses and the world live for a process, so every measurement gets a clean one. A child that
// crashes, or takes longer than `timeout` seconds, returns no figures.
Figures inChild(const std::function<void(Figures&)>& body, int timeout = 600);

// The repository's top folder and the folder of the bench's own programs.
std::string sourceDir();
std::string binaryDir();

// Kibibytes of a /proc/<pid>/status field such as "VmHWM", -1 when unknown.
long statusKib(int pid, const char* field);

// Monotonic wall clock and this thread's processor time, in microseconds.
double wallMicros();
double threadCpuMicros();

#endif  // BENCH_HARNESS_H
