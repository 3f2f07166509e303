#ifndef GAMEPLAY_STAR_H
#define GAMEPLAY_STAR_H

#include "engine/Object.h"
#include "engine/Position.h"

class Event;

// A white "." at the back of the picture. A wrapping star drifts left, speeding up over its
// first 59 steps, and comes back in from beyond the right edge each time it leaves on the left.
// A debris star flies off in a straight line from where it was made and is gone once it leaves
// the screen.
class Star : public Object {
 public:
  // A wrapping star: leftward speed, then row, then column drawn from random() in that order;
  // starts somewhere from column 20 to 19 beyond the world's right edge.
  Star();
  // A debris star at the position: x then y velocity drawn from -3 to 3, never both 0.
  explicit Star(Position position);

  // "__out__" wraps or deletes the star, "__step__" speeds it up; returns 1 for those, else 0.
  int eventHandler(Event* event) override;
  // Draws the white "." at the star's position.
  void draw() override;

  // Stops the star from wrapping: the next time it leaves the screen it is deleted.
  void removeHyper();

 private:
  // Wraps a wrapping star back beyond the right edge on a fresh row; marks debris for deletion.
  void out();
  // Counts the step and, during the first 59, adds a little leftward speed.
  void step();

  bool hyper;
  int stepCount;
};

#endif  // GAMEPLAY_STAR_H
