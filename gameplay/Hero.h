#ifndef GAMEPLAY_HERO_H
#define GAMEPLAY_HERO_H

#include "engine/Object.h"

class EventCollision;
class EventKeyboard;

// The player's figure. The arrow keys move it; walking into a letter captures it, into a shield
// arms two shield points, into a wildcard reveals a letter. A hostile letter costs a shield
// point or, without one, its life: it bursts into stars and the game-over screen follows, as it
// does when the player gives up with q.
class Hero : public Object {
 public:
  // At column 7, half-way down the world, without shield.
  Hero();
  ~Hero() override;

  // Keys and collisions; returns 1 for those, 0 for anything else.
  int eventHandler(Event* event) override;
  // Draws the hero, where the player's eyes are: on a slow line its rows go out first.
  void draw() override;
  // Arrow keys move one cell; q gives up while the hero can still be hit.
  void kbd(EventKeyboard* key);
  // One column left or right, never into column 0 nor to the world's right extent.
  void moveX(int dx);
  // One row up or down, never above row 4 nor to the world's bottom extent.
  void moveY(int dy);
  // The hero's reaction to hostile letters and powerups it touched.
  void hit(EventCollision* collision);
  // Announces a friendly letter it touched to the word and the bosses.
  void addLetter(EventCollision* collision);

 private:
  // Bursts into stars, leaves the world and starts the game-over screen, once.
  void die();

  int shieldCount;
  bool dead;
};

#endif  // GAMEPLAY_HERO_H
