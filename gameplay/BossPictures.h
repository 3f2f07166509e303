#ifndef GAMEPLAY_BOSSPICTURES_H
#define GAMEPLAY_BOSSPICTURES_H

class Object;

// A boss's three pictures, one for each hit point it has left, shown at the bosses' sprite
// slowdown of 4.
class BossPictures {
 public:
  // `boss` is the class name the warnings carry; the labels are for 3, 2 and 1 hit points.
  BossPictures(const char* boss, const char* full, const char* hurt, const char* last);

  // Shows the picture for 1 to 3 hit points. A missing picture logs
  // "<boss>::<boss>(): Warning! Sprite '<label>' not found" and leaves the old one; -1 then
  // and for a count outside 1 to 3, otherwise 0.
  int show(Object* boss, int hitPoints) const;

 private:
  const char* name;
  const char* labels[3];  // for 1, 2 and 3 hit points
};

#endif  // GAMEPLAY_BOSSPICTURES_H
