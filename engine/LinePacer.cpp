#include "engine/LinePacer.h"

#include <algorithm>

namespace {

// However slow the line, an answer is expected within this, and a little longer for every
// byte ahead of its request: a line of 1,200 baud carries 120 bytes a second.
const long ANSWER_BOUND_MS = 2000;
const long SLOWEST_BYTES_PER_SECOND = 120;
// Answers in a row that no frame waited for, after which a slow line is fast again even if
// they confirmed less than a stride: the game sent less than the line carries.
const int QUICK_ANSWERS = 8;

}  // namespace

LinePacer::LinePacer()
    : answering(false),
      slow(false),
      heldSinceAnswer(false),
      lineSpeed(0),
      stride(STRIDE),
      sentTotal(0),
      confirmedTotal(0),
      sinceRequest(0),
      quickBytes(0),
      quickAnswers(0),
      speedCredit(0),
      creditAt(0) {}

void LinePacer::restart(long now, long bytesPerSecond) {
  answering = false;
  lineSpeed = std::max(0L, bytesPerSecond);
  // A real serial line is slow from the start, and a request covers a tenth of a second of it.
  slow = lineSpeed > 0;
  stride = lineSpeed > 0 ? std::max(16L, std::min(STRIDE, lineSpeed / 10)) : STRIDE;
  heldSinceAnswer = false;
  sentTotal = 0;
  confirmedTotal = 0;
  sinceRequest = 0;
  quickBytes = 0;
  quickAnswers = 0;
  speedCredit = 0;
  creditAt = now;
  waiting.clear();
}

void LinePacer::resume() {
  // The bytes those requests stood behind are taken as shown, or as good as: the next request
  // is behind them too.
  if (!waiting.empty()) {
    confirmedTotal = std::max(confirmedTotal, waiting.back().bytesBefore);
  }
  waiting.clear();
  heldSinceAnswer = false;
  quickBytes = 0;
  quickAnswers = 0;
}

long LinePacer::boundFor(const Request& request) const {
  const long ahead = std::max(0L, request.bytesBefore - confirmedTotal);
  return ANSWER_BOUND_MS + ahead * 1000 / SLOWEST_BYTES_PER_SECOND;
}

long LinePacer::unsentAtSpeed(long now) const {
  if (lineSpeed <= 0) {
    return 0;
  }
  const long carried = (now - creditAt) * lineSpeed / 1000;
  return std::max(0L, speedCredit - carried);
}

bool LinePacer::frameDue(long now, long driverQueued) {
  // A line whose speed is known is not sent more than it carries in a tenth of a second
  // ahead, answers or not.
  if (lineSpeed > 0 && (driverQueued > stride || unsentAtSpeed(now) > stride)) {
    return false;
  }
  if (!answering || waiting.empty()) {
    return true;
  }
  if (now - waiting.front().sentAt > boundFor(waiting.front())) {
    // The terminal has stopped answering: frames go out as on a terminal that never did.
    answering = false;
    slow = lineSpeed > 0;
    return true;
  }
  if (!slow && sentTotal - confirmedTotal < 2 * stride) {
    return true;
  }
  slow = true;
  heldSinceAnswer = true;
  quickBytes = 0;
  quickAnswers = 0;
  return false;
}

bool LinePacer::frameSent(long now, long bytes) {
  bytes = std::max(0L, bytes);
  if (lineSpeed > 0) {
    speedCredit = unsentAtSpeed(now) + bytes;
    creditAt = now;
  }
  sentTotal += bytes;
  sinceRequest += bytes;
  if (!answering || static_cast<int>(waiting.size()) >= MOST_WAITING) {
    return false;
  }
  if (slow) {
    return waiting.empty();
  }
  return sinceRequest >= stride;
}

void LinePacer::requestSent(long now) {
  waiting.push_back(Request{now, sentTotal});
  sinceRequest = 0;
}

void LinePacer::answered(long /*now*/) {
  if (waiting.empty()) {
    return;
  }
  const Request request = waiting.front();
  waiting.pop_front();
  const long newlyShown = std::max(0L, request.bytesBefore - confirmedTotal);
  confirmedTotal = std::max(confirmedTotal, request.bytesBefore);
  if (!answering) {
    answering = true;
    heldSinceAnswer = false;
    quickBytes = 0;
    return;
  }
  if (heldSinceAnswer) {
    quickBytes = 0;
    quickAnswers = 0;
  } else if (slow) {
    quickBytes += newlyShown;
    quickAnswers++;
    if (quickBytes >= stride || quickAnswers >= QUICK_ANSWERS) {
      slow = false;
      quickBytes = 0;
      quickAnswers = 0;
    }
  }
  heldSinceAnswer = false;
}
