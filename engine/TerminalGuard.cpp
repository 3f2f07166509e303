#include "engine/TerminalGuard.h"

#include <signal.h>

#include <cerrno>

#include "engine/CursesConsole.h"

namespace {

enum Treatment {
  END,       // the loop ends at the end of its frame; asked twice, the game ends at once
  CRASH,     // the terminal is restored, on the crash stack, then what was there takes over
  SUSPEND,   // the game's screen is left and the first modes put back, then the game stops
  CONTINUE,  // the game's modes and screen come back; the loop repaints at the terminal's size
  RESIZE,    // the loop takes the terminal's size again and repaints
  IGNORE,    // a write that would send it reports an error instead
};

struct Rule {
  int signal;
  Treatment treatment;
};

// Every signal whose default action ends the process (but SIGKILL, which cannot be caught),
// Ctrl-Z's stop, the continue after any stop, and the resize. The real-time signals, numbered
// only at run time, are ending signals too. SIGSTOP cannot be caught, and SIGTTIN and SIGTTOU
// keep their default: they stop a game that touches the terminal from the background, where
// it has nothing to restore. The continue brings it back from all of them.
const Rule RULES[] = {
    {SIGINT, END},       {SIGTERM, END},     {SIGHUP, END},     {SIGQUIT, END},
    {SIGUSR1, END},      {SIGUSR2, END},     {SIGALRM, END},    {SIGVTALRM, END},
    {SIGPROF, END},      {SIGXCPU, END},     {SIGIO, END},
#ifdef SIGPWR
    {SIGPWR, END},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, END},
#endif
    {SIGSEGV, CRASH},    {SIGBUS, CRASH},    {SIGFPE, CRASH},   {SIGILL, CRASH},
    {SIGABRT, CRASH},    {SIGTRAP, CRASH},   {SIGSYS, CRASH},   {SIGTSTP, SUSPEND},
    {SIGCONT, CONTINUE}, {SIGWINCH, RESIZE}, {SIGPIPE, IGNORE}, {SIGXFSZ, IGNORE},
};

volatile sig_atomic_t firstEnding = 0;

// The actions that were there before the table's, indexed by signal number; a crash hands on
// to them (the default, or a sanitizer's report).
struct sigaction previous[NSIG];
bool previousKept[NSIG] = {};

// The stack the crash handlers run on: the game's own may be the one that ran out.
alignas(16) char crashStack[64 * 1024];

// The signals the handlers block while one runs: all of the table's.
sigset_t tableSignals() {
  sigset_t all;
  sigemptyset(&all);
  for (const Rule& rule : RULES) {
    sigaddset(&all, rule.signal);
  }
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; signal++) {
    sigaddset(&all, signal);
  }
#endif
  return all;
}

// Async-signal-safe: sigaction, sigprocmask and raise only.
void endByDefault(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  raise(signal);
}

// Async-signal-safe: a flag; the second time, the restore and the signal's default action.
void onEnd(int signal) {
  if (firstEnding == 0) {
    firstEnding = signal;
    return;
  }
  // Asked twice: the loop is not getting there, so leave at once with the terminal restored.
  CursesConsole::restore(true);
  endByDefault(signal);
}

// Async-signal-safe: the restore, sigaction and raise only. Runs on the crash stack.
void onCrash(int signal) {
  CursesConsole::restore(true);
  // What was there before takes over, as soon as this handler returns: a signal sent is still
  // pending, and a fault happens again.
  sigaction(signal, &previous[signal], nullptr);
  raise(signal);
}

// Async-signal-safe: the restore, sigaction, sigprocmask, sigpending and raise only.
void onSuspend(int) {
  const int savedErrno = errno;
  CursesConsole::restore(false);
  // Stop for real, with the default action, until something continues the game.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &suspend, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // A continue waits for this handler to end, and brings the game back then. Without one the
  // game never stopped (a process group that no shell controls ignores the stop): it comes
  // back at once.
  sigset_t pending;
  if (sigpending(&pending) != 0 || sigismember(&pending, SIGCONT) != 1) {
    CursesConsole::comeBack();
  }
  errno = savedErrno;
}

// Async-signal-safe: the terminal's come-back only.
void onContinue(int) {
  const int savedErrno = errno;
  CursesConsole::comeBack();
  errno = savedErrno;
}

// Async-signal-safe: the terminal's count of changes, a lock-free counter.
void onResize(int) {
  CursesConsole::noteResize();
}

void install(int signal, Treatment treatment, const sigset_t& others) {
  struct sigaction action {};
  action.sa_mask = others;
  switch (treatment) {
    case END:
      // Not restarted: a signal during the frame's sleep ends the sleep, and the loop sooner.
      action.sa_handler = onEnd;
      break;
    case CRASH:
      action.sa_handler = onCrash;
      action.sa_flags = SA_RESETHAND | SA_ONSTACK;
      break;
    case SUSPEND:
      action.sa_handler = onSuspend;
      action.sa_flags = SA_RESTART;
      break;
    case CONTINUE:
      action.sa_handler = onContinue;
      action.sa_flags = SA_RESTART;
      break;
    case RESIZE:
      action.sa_handler = onResize;
      action.sa_flags = SA_RESTART;
      break;
    case IGNORE:
      action.sa_handler = SIG_IGN;
      break;
  }
  struct sigaction before {};
  sigaction(signal, &action, &before);
  if (!previousKept[signal]) {
    previous[signal] = before;
    previousKept[signal] = true;
  }
}

// A sanitizer sets up a crash stack of its own for its report; that one is kept.
void useCrashStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
    return;
  }
  stack_t ours{};
  ours.ss_sp = crashStack;
  ours.ss_size = sizeof crashStack;
  ours.ss_flags = 0;
  sigaltstack(&ours, nullptr);
}

}  // namespace

void TerminalGuard::catchSignals() {
  useCrashStack();
  const sigset_t all = tableSignals();
  for (const Rule& rule : RULES) {
    install(rule.signal, rule.treatment, all);
  }
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; signal++) {
    install(signal, END, all);
  }
#endif
  // A parent may have blocked some; a hang-up that never arrives would keep the game running.
  sigprocmask(SIG_UNBLOCK, &all, nullptr);
}

int TerminalGuard::endingSignal() {
  return firstEnding;
}

void TerminalGuard::endBy(int signal) {
  endByDefault(signal);
}
