#ifndef ENGINE_LINEPACER_H
#define ENGINE_LINEPACER_H

#include <deque>

// Decides which frames go out so that the game never falls behind a slow line. A terminal
// answers a status request only once it has shown everything sent before it, so a request
// behind some frames tells, by its answer, that the line has carried them, however many relays
// lie on the way. The game keeps drawing at its own rate; a frame held back is simply not sent,
// and the next one that goes out carries the newest picture.
//
// - A request goes out as the terminal is taken. Until an answer arrives nothing is held back
//   and no other request is sent: a terminal that never answers is drawn as it always was.
// - Once the terminal answers, a request follows the frame that brings the bytes sent since the
//   last request to the stride. Frames are held back while twice the stride is unconfirmed: a
//   fast line, whose answers arrive within a frame, never holds one back.
// - A line that held a frame back is slow: from then on a request follows every frame sent, and
//   no frame goes out until it is answered; a frame may then go out in part, some partBytes of
//   it, the part that matters most first. Answers that come without any frame waiting for
//   them, for at least a stride of bytes in all or eight in a row, make the line fast again.
// - An answer later than the bound (two seconds, and longer the more bytes were ahead of its
//   request) means the terminal no longer answers: frames go out as if it never had, until an
//   answer comes after all.
// - Where the terminal's driver reports a speed below that of a pseudo-terminal (a real serial
//   line), the stride is what the line carries in a tenth of a second, the line starts slow,
//   and frames are also held while the driver's own queue, or the bytes the line cannot yet
//   have carried at its speed, exceed that much.
// Times are milliseconds on any steady clock; sizes are bytes. Knows nothing of curses.
class LinePacer {
 public:
  // The bytes sent since the last request after which the next request follows a frame, on a
  // line whose speed is not known: a request costs 4 bytes, well under 2 % of this.
  static constexpr long STRIDE = 256;
  // Requests waiting for their answers at most; no more are sent while this many wait.
  static constexpr int MOST_WAITING = 4;
  // The fewest bytes a frame sent in part is given.
  static constexpr long SMALLEST_PART = 64;

  LinePacer();

  // A terminal was taken (the start, or a continue after a stop): nothing is known of its
  // answers, and answers to requests sent before are no longer waited for. `bytesPerSecond`
  // is what the terminal's driver says the line carries, or 0 when it says nothing useful (a
  // pseudo-terminal, or a line as fast as one). The caller sends a request now and tells
  // requestSent.
  void restart(long now, long bytesPerSecond);

  // The terminal may have changed under the game (a resize, or a continue after a stop, when
  // answers may have gone to the shell): requests sent before are no longer waited for, and
  // the terminal is taken to answer as it did. The caller sends a request now.
  void resume();
  // Whether frameDue wants the driver's output queue (only a line of known speed does).
  bool wantsDriverQueue() const { return lineSpeed > 0; }

  // Whether the frame drawn now goes out. `driverQueued` is the number of bytes still in the
  // terminal driver's output queue, -1 when unknown.
  bool frameDue(long now, long driverQueued);
  // A frame of `bytes` went out; returns whether a request should follow it at once.
  bool frameSent(long now, long bytes);
  // A request went out, behind everything sent before it.
  void requestSent(long now);
  // The terminal answered the oldest request that waits; an answer with none waiting (one to
  // a request sent before a restart) counts for nothing.
  void answered(long now);

  // Whether the terminal has answered since the restart and is believed to answer still.
  bool isAnswering() const { return answering; }
  // Whether frames wait for every answer.
  bool isSlow() const { return slow; }
  // The bytes a frame on a slow line takes at most, where it can go out in part: a stride, and
  // never under a few spans' worth. Such frames come one an answer, so the smaller they are
  // the sooner the part that matters most shows, and the more of the line requests and cursor
  // moves take.
  long partBytes() const { return stride > SMALLEST_PART ? stride : SMALLEST_PART; }
  // Requests sent and not yet answered.
  int waitingAnswers() const { return static_cast<int>(waiting.size()); }

 private:
  struct Request {
    long sentAt;
    long bytesBefore;  // everything sent up to the request
  };

  // How long the oldest request may go unanswered before the terminal is taken not to answer.
  long boundFor(const Request& request) const;
  // The bytes the line cannot yet have carried at the driver's speed.
  long unsentAtSpeed(long now) const;

  bool answering;
  bool slow;
  bool heldSinceAnswer;  // a frame was held back since the last answer
  long lineSpeed;        // the driver's bytes a second, 0 when unknown
  long stride;
  long sentTotal;       // bytes sent since the restart, requests left out
  long confirmedTotal;  // of which the terminal has shown
  long sinceRequest;    // bytes sent since the last request
  long quickBytes;      // confirmed by answers no frame waited for, since the line was slow
  int quickAnswers;     // of such answers
  long speedCredit;     // bytes the line could not yet carry at its speed, at `creditAt`
  long creditAt;
  std::deque<Request> waiting;
};

#endif  // ENGINE_LINEPACER_H
