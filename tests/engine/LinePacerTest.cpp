#include "engine/LinePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A line between the game and a terminal, modelled byte by byte: the terminal shows bytes at
// the line's rate and answers each request once everything before it has been shown. The
// game runs 30 frames a second, each drawing `frameBytes` of changes.
struct Line {
  Line(long rate, long bytes) : bytesPerSecond(rate), frameBytes(bytes) {}

  long bytesPerSecond;  // 0: everything arrives at once
  long frameBytes;
  bool answers = true;

  LinePacer pacer;
  long now = 0;
  long queued = 0;               // sent and not yet shown
  std::vector<long> requestsAt;  // the queue's size behind each request, in order
  long framesSent = 0;
  long framesHeld = 0;
  long requests = 0;
  long largestQueue = 0;

  void start() {
    pacer.restart(now, 0);
    request();
  }
  void request() {
    pacer.requestSent(now);
    requests++;
    requestsAt.push_back(queued);
  }
  // One frame of the game: the line carries what it can, the answers that are due arrive
  // (the game reads them at the start of its frame), then the frame goes out or is held.
  void frame() {
    const long carried = bytesPerSecond == 0 ? queued : bytesPerSecond * 33 / 1000;
    const long shown = std::min(queued, carried);
    queued -= shown;
    for (long& behind : requestsAt) {
      behind -= shown;
    }
    while (!requestsAt.empty() && requestsAt.front() <= 0) {
      requestsAt.erase(requestsAt.begin());
      if (answers) {
        pacer.answered(now);
      }
    }
    if (pacer.frameDue(now, -1)) {
      framesSent++;
      queued += frameBytes;
      if (pacer.frameSent(now, frameBytes)) {
        request();
      }
    } else {
      framesHeld++;
    }
    largestQueue = std::max(largestQueue, queued);
    now += 33;
  }
  void run(int frames) {
    for (int i = 0; i < frames; i++) {
      frame();
    }
  }
};

// On a fast line every frame goes out, and requests cost a few bytes in a hundred.
TEST(LinePacer, AFastLineSendsEveryFrameWithFewRequests) {
  const struct { long frameBytes; } cases[] = {{8}, {33}, {115}, {735}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameBytes);
    Line line(0, c.frameBytes);
    line.start();
    line.run(900);
    EXPECT_EQ(line.framesHeld, 0);
    EXPECT_EQ(line.framesSent, 900);
    const double requestBytes = 4.0 * static_cast<double>(line.requests);
    EXPECT_LE(requestBytes / static_cast<double>(line.framesSent * c.frameBytes), 0.02);
    EXPECT_FALSE(line.pacer.isSlow());
  }
}

// A line slower than the game holds frames back instead of queueing them: the queue stays
// within about one frame and a request, however long the game plays.
TEST(LinePacer, ASlowLineHoldsFramesBackAndKeepsItsQueueShort) {
  const struct {
    long bytesPerSecond;
    long frameBytes;
  } cases[] = {{960, 115}, {960, 735}, {240, 33}, {240, 115}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytesPerSecond) + " " + std::to_string(c.frameBytes));
    Line line(c.bytesPerSecond, c.frameBytes);
    line.start();
    line.run(90);
    line.largestQueue = 0;
    line.run(900);
    EXPECT_TRUE(line.pacer.isSlow());
    EXPECT_GT(line.framesHeld, 0);
    EXPECT_LE(line.largestQueue, c.frameBytes);
    // The frames that go out keep the line busy: it is never idle for long.
    EXPECT_GE(line.framesSent * c.frameBytes, c.bytesPerSecond * 900 * 33 / 1000 / 2);
  }
}

// A line that becomes fast again (the relay's queue emptied, the game drew less) stops
// waiting for every answer.
TEST(LinePacer, ASlowLineThatKeepsUpIsFastAgain) {
  Line line(240, 115);
  line.start();
  line.run(300);
  ASSERT_TRUE(line.pacer.isSlow());
  line.frameBytes = 4;
  line.run(300);
  EXPECT_FALSE(line.pacer.isSlow());
}

// A terminal that never answers: one request at the start, and from then on every frame goes
// out, exactly as if there were no pacing.
TEST(LinePacer, ATerminalThatNeverAnswersIsDrawnAsBefore) {
  for (long rate : {0L, 960L}) {
    Line line(rate, 300);
    line.answers = false;
    line.start();
    line.run(600);
    EXPECT_EQ(line.framesHeld, 0);
    EXPECT_EQ(line.requests, 1);
    EXPECT_FALSE(line.pacer.isAnswering());
  }
}

// A terminal that answered and then stops: frames wait no longer than the bound, then go out
// as on a terminal that never answered; an answer that comes after all brings the pacing back.
TEST(LinePacer, ATerminalThatStopsAnsweringIsDrawnAsBeforeAfterTheBound) {
  LinePacer pacer;
  pacer.restart(0, 0);
  pacer.requestSent(0);
  pacer.answered(10);
  ASSERT_TRUE(pacer.isAnswering());
  ASSERT_TRUE(pacer.frameDue(33, -1));
  ASSERT_TRUE(pacer.frameSent(33, 600));
  pacer.requestSent(33);
  // 600 bytes ahead of the request: the bound is 2 s and 5 s for them at 120 bytes a second.
  EXPECT_FALSE(pacer.frameDue(66, -1));
  EXPECT_FALSE(pacer.frameDue(7000, -1));
  EXPECT_TRUE(pacer.frameDue(7100, -1));
  EXPECT_FALSE(pacer.isAnswering());
  EXPECT_FALSE(pacer.frameSent(7100, 600));
  EXPECT_TRUE(pacer.frameDue(7133, -1));
  pacer.answered(8000);
  EXPECT_TRUE(pacer.isAnswering());
}

// After a stop the answers to earlier requests may have gone to the shell: they are not
// waited for, and an answer that turns up anyway counts for the newest request or for nothing.
TEST(LinePacer, AfterAResumeEarlierRequestsAreNotWaitedFor) {
  LinePacer pacer;
  pacer.restart(0, 0);
  pacer.requestSent(0);
  pacer.answered(5);
  ASSERT_TRUE(pacer.frameSent(33, 2000));
  pacer.requestSent(33);
  ASSERT_FALSE(pacer.frameDue(66, -1));
  pacer.resume();
  EXPECT_EQ(pacer.waitingAnswers(), 0);
  EXPECT_TRUE(pacer.frameDue(99, -1));
  pacer.answered(100);
  pacer.answered(101);
  EXPECT_EQ(pacer.waitingAnswers(), 0);
  EXPECT_TRUE(pacer.isAnswering());
}

// A serial line whose speed the driver reports: frames are held while the line cannot have
// carried what went before, even from a terminal that has not answered yet, and while the
// driver's own queue holds more than a tenth of a second of it.
TEST(LinePacer, ALineOfKnownSpeedIsNotSentMoreThanItCarries) {
  LinePacer pacer;
  pacer.restart(0, 960);
  pacer.requestSent(0);
  ASSERT_TRUE(pacer.frameDue(0, 0));
  pacer.frameSent(0, 480);
  EXPECT_FALSE(pacer.frameDue(100, 0));
  EXPECT_FALSE(pacer.frameDue(300, 0));
  EXPECT_TRUE(pacer.frameDue(420, 0));
  EXPECT_FALSE(pacer.frameDue(420, 500));
}

}  // namespace
