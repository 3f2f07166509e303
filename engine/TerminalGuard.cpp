#include "engine/TerminalGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/Utility.h"

#include <curses.h>
#include <term.h>  // last: it defines short macros for the terminal's capabilities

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

// What the handlers need to hand the terminal back and take it again. The game changes it
// only while the table's signals are held back, so that a handler always finds it whole.
struct Terminal {
  int fd = STDOUT_FILENO;
  termios first{};  // the modes the game found
  bool haveFirst = false;
  termios game{};  // the modes the game plays in
  bool haveGame = false;
  char leave[512] = {};
  size_t leaveLength = 0;
  char enter[512] = {};
  size_t enterLength = 0;
};

Terminal terminal;
volatile sig_atomic_t onScreen = 0;  // the game's screen is up: the sequences are to be sent
volatile sig_atomic_t firstEnding = 0;
std::atomic<unsigned long> changeCount(0);
static_assert(std::atomic<unsigned long>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");
std::atomic<int> owedAnswers(0);
static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

// The actions that were there before the table's, indexed by signal number; a crash hands on
// to them (the default, or a sanitizer's report).
struct sigaction previous[NSIG];
bool previousKept[NSIG] = {};

// The stack the crash handlers run on: the game's own may be the one that ran out.
alignas(16) char crashStack[64 * 1024];

int holdDepth = 0;
sigset_t maskBeforeHold;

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

// The signals that can be held back: all of the table's but the crashes, which a fault sends
// whether or not they are blocked, and the ignored ones.
sigset_t heldSignals() {
  sigset_t held = tableSignals();
  for (const Rule& rule : RULES) {
    if (rule.treatment == CRASH || rule.treatment == IGNORE) {
      sigdelset(&held, rule.signal);
    }
  }
  return held;
}

// A terminal that takes no output (its emulator stuck, or stopped) must not hold the
// process up: each wait for room is bounded, and after that the rest is given up.
// Async-signal-safe: fcntl, write and poll only.
void writeAll(const char* bytes, size_t length) {
  const int flags = fcntl(terminal.fd, F_GETFL);
  const bool blocking = flags != -1 && (flags & O_NONBLOCK) == 0;
  if (blocking) {
    fcntl(terminal.fd, F_SETFL, flags | O_NONBLOCK);
  }
  while (length > 0) {
    const ssize_t done = write(terminal.fd, bytes, length);
    if (done > 0) {
      bytes += done;
      length -= static_cast<size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) {
      continue;
    }
    pollfd room{terminal.fd, POLLOUT, 0};
    if (done == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || poll(&room, 1, 500) <= 0) {
      break;
    }
  }
  if (blocking) {
    fcntl(terminal.fd, F_SETFL, flags);
  }
}

// The answer to a status request, as the terminal sends it.
const int ANSWER_LENGTH = 4;

// Async-signal-safe: ioctl, clock_gettime, poll and read only. Takes the answers the terminal
// owes the game out of its input, so that the shell does not read them as typed text. When
// the game is over (`patient`), it reads until they have come (each ends in 'n') or a quarter of
// a second has passed, dropping whatever else was typed. Otherwise the game may come back and
// read its keys: only input that is nothing but the answers is taken.
void readOwedAnswers(bool patient) {
  int owed = owedAnswers.exchange(0);
  if (owed <= 0) {
    return;
  }
  if (!patient) {
    int waiting = 0;
    char answers[ANSWER_LENGTH * 8];
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == owed * ANSWER_LENGTH &&
        waiting <= static_cast<int>(sizeof answers)) {
      const ssize_t got = read(STDIN_FILENO, answers, static_cast<size_t>(waiting));
      static_cast<void>(got);
    }
    return;
  }
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (owed > 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long waited =
        (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (waited >= 250) {
      return;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(250 - waited));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0 || (input.revents & POLLIN) == 0) {
      return;
    }
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) {
      return;
    }
    for (ssize_t i = 0; i < got; i++) {
      if (bytes[i] == 'n') {
        owed--;
      }
    }
  }
}

// Async-signal-safe: tcsetattr and writeAll only.
void comeBack() {
  if (onScreen != 0) {
    // The modes first: a game continued in the background stops here again, before it writes.
    if (terminal.haveGame) {
      tcsetattr(terminal.fd, TCSANOW, &terminal.game);
    }
    writeAll(terminal.enter, terminal.enterLength);
  }
  changeCount.fetch_add(1);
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
  readOwedAnswers(true);
  TerminalGuard::restoreTerminal();
  endByDefault(signal);
}

// Async-signal-safe: reading owed answers, the restore, sigaction and raise only. Runs on the
// crash stack.
void onCrash(int signal) {
  readOwedAnswers(true);
  TerminalGuard::restoreTerminal();
  // What was there before takes over, as soon as this handler returns: a signal sent is still
  // pending, and a fault happens again.
  sigaction(signal, &previous[signal], nullptr);
  raise(signal);
}

// Async-signal-safe: reading owed answers, the restore, sigaction, sigprocmask, sigpending and
// raise only.
void onSuspend(int) {
  const int savedErrno = errno;
  readOwedAnswers(false);
  TerminalGuard::restoreTerminal();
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
    comeBack();
  }
  errno = savedErrno;
}

// Async-signal-safe: comeBack only.
void onContinue(int) {
  const int savedErrno = errno;
  comeBack();
  errno = savedErrno;
}

// Async-signal-safe: a lock-free counter.
void onResize(int) {
  changeCount.fetch_add(1);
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

void append(char* sequence, size_t* length, size_t capacity, const char* bytes) {
  if (!isCapability(bytes)) {
    return;
  }
  const size_t more = std::strlen(bytes);
  if (*length + more < capacity) {
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): counted by its length, not ended
    std::memcpy(sequence + *length, bytes, more);
    *length += more;
  }
}

const char* capability(const char* name) {
  return tigetstr(const_cast<char*>(name));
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

unsigned long TerminalGuard::changes() {
  return changeCount.load();
}

void TerminalGuard::holdSignals() {
  if (holdDepth++ == 0) {
    const sigset_t held = heldSignals();
    sigprocmask(SIG_BLOCK, &held, &maskBeforeHold);
  }
}

void TerminalGuard::releaseSignals() {
  if (holdDepth > 0 && --holdDepth == 0) {
    sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
  }
}

int TerminalGuard::takeOver(int fd) {
  termios modes{};
  const bool readable = tcgetattr(fd, &modes) == 0;
  holdSignals();
  terminal.fd = fd;
  terminal.first = modes;
  terminal.haveFirst = readable;
  terminal.game = modes;
  terminal.haveGame = readable;
  releaseSignals();
  return readable ? 0 : -1;
}

void TerminalGuard::prepareScreen(bool mouse) {
  // Curses' own words for mouse reports, as it turns them on and off; without them, the
  // plain button reports curses uses by default on a terminal that sends mouse keys.
  char mouseOn[64] = {};
  char mouseOff[64] = {};
  if (mouse) {
    const char* modes = capability("XM");
    if (isCapability(modes)) {
      std::strncpy(mouseOn, tiparm(modes, 1), sizeof mouseOn - 1);
      std::strncpy(mouseOff, tiparm(modes, 0), sizeof mouseOff - 1);
    } else if (isCapability(capability("kmous"))) {
      std::strncpy(mouseOn, "\033[?1000h", sizeof mouseOn - 1);
      std::strncpy(mouseOff, "\033[?1000l", sizeof mouseOff - 1);
    }
  }
  holdSignals();
  terminal.leaveLength = 0;
  append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, capability("sgr0"));
  append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, mouseOff);
  append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, capability("rmkx"));
  append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, capability("cnorm"));
  append(terminal.leave, &terminal.leaveLength, sizeof terminal.leave, capability("rmcup"));
  terminal.enterLength = 0;
  append(terminal.enter, &terminal.enterLength, sizeof terminal.enter, capability("smcup"));
  append(terminal.enter, &terminal.enterLength, sizeof terminal.enter, capability("smkx"));
  append(terminal.enter, &terminal.enterLength, sizeof terminal.enter, capability("civis"));
  append(terminal.enter, &terminal.enterLength, sizeof terminal.enter, mouseOn);
  onScreen = 1;
  releaseSignals();
}

void TerminalGuard::keepGameModes() {
  termios modes{};
  if (tcgetattr(terminal.fd, &modes) != 0) {
    return;
  }
  holdSignals();
  terminal.game = modes;
  terminal.haveGame = true;
  releaseSignals();
}

void TerminalGuard::handBack() {
  holdSignals();
  onScreen = 0;
  terminal.haveFirst = false;
  terminal.haveGame = false;
  terminal.leaveLength = 0;
  terminal.enterLength = 0;
  releaseSignals();
}

void TerminalGuard::oweAnswers(int count) {
  owedAnswers.store(count);
}

void TerminalGuard::restoreTerminal() {
  if (onScreen != 0) {
    writeAll(terminal.leave, terminal.leaveLength);
  }
  if (terminal.haveFirst) {
    tcsetattr(terminal.fd, TCSANOW, &terminal.first);
  }
}
