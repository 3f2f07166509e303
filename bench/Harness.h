#ifndef BENCH_HARNESS_H
#define BENCH_HARNESS_H

#include <functional>
#include <map>
#include <string>

class Terminal;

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
// This thread's user and system time as getrusage counts it, in microseconds: the paced loops'
// processor time.
double threadRusageMicros();

// Makes the terminal this process's, throws away what is written to it, and starts the game's
// terminal set-up alone on it: the log, graphics and input managers, as the game starts them.
// False when a manager cannot start.
bool startGameTerminal(Terminal& terminal);

// A 30 Hz loop paced as the game loop paces its frames: `warmUp` passes and then `passes`
// measured ones, each calling `pass` with its number from 0 and then sleeping out what is left
// of the 33 ms. Puts into `figures` cpu_us_per_pass, this thread's user and system time a
// measured pass, from the first measured pass's start to the last one's end, and passes.
void pacedPasses(Figures& figures, int warmUp, int passes,
                 const std::function<void(int pass)>& pass);

#endif  // BENCH_HARNESS_H
