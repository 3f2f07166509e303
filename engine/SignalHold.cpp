/*
 * Blocks signals through a saved mask and a depth count that all holds share.
 */
#include "engine/SignalHold.h"

#include <initializer_list>

int SignalHold::depth = 0;
sigset_t SignalHold::before;

SignalHold::SignalHold() {
  // A nested hold must not save the mask again: `before` would then be the blocked mask, and the
  // last release would keep signals held.
  if (depth == 0) {
    sigset_t all;
    sigfillset(&all);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      sigdelset(&all, fault);
    }
    sigprocmask(SIG_BLOCK, &all, &before);
  }
  depth++;
}

SignalHold::~SignalHold() {
  depth--;
  if (depth == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
}
