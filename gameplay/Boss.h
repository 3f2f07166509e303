#ifndef GAMEPLAY_BOSS_H
#define GAMEPLAY_BOSS_H

#include "engine/Object.h"
#include "engine/Position.h"
#include "gameplay/BossPictures.h"

class Character;
class Event;
class EventCollision;
class EvilCharacter;

// What the two bosses share. A boss has three hit points and listens for steps and captured
// letters. Every letter the hero captures, whichever it is, costs it a hit point and shows its
// next picture; the last leaves the boss's explosion where it stood, deletes the boss and makes
// the hero untouchable. Whatever touches a boss is destroyed, and when that is the hero the
// game is over. How a boss fights, what its explosion is and what else its end changes are its
// own.
class Boss : public Object {
 public:
  // Fixed odds: `times` in `outOf`.
  struct Odds {
    int times;
    int outOf;
    // Takes one random() % outOf: true for the top `times` of its values.
    bool happen() const;
  };
  // Odds that grow with the wait: an attack comes when random() % draw plus the steps waited
  // exceeds bar, so after s steps (s + draw - bar - 1) times in draw, surely from s = bar + 1.
  struct WaitingOdds {
    int draw;
    int bar;
    // Takes one random() % draw.
    bool due(int stepsWaited) const;
  };

  // A collision, a step and a captured letter are handled (1); anything else is not (0).
  int eventHandler(Event* event) override;
  // Destroys the other object of the contact; when that is the hero, the game-over screen
  // comes first (once, however often the hero touches it).
  void hit(EventCollision* collision);

  // 3 to 1 while it fights, 0 once it has burst.
  int getHitPoints() const;

 protected:
  // In this order: logs `arrival`, takes `bossType` as its type, shows the full-strength
  // picture (or warns), listens for steps and then captured letters, stands at `where` (set
  // directly) at altitude 2.
  Boss(const char* bossType, const char* arrival, const BossPictures& bossPictures, Position where);

  // A hostile A that vanishes off the screen, flying left; not yet moved to where it is fired.
  static EvilCharacter* hostileLetter();
  // A random friendly letter flying left; not yet moved either.
  static Character* friendlyLetter();

 private:
  // One step of the boss's own fight.
  virtual void step() = 0;
  // A captured letter has just cost a hit point, before the picture changes or the boss bursts.
  virtual void lostHitPoint();
  // Leaves the boss's explosion at its position.
  virtual void explode() = 0;
  // After the burst, for every object of the world in turn (a hero is untouchable by then).
  virtual void outlast(Object* object);

  // One captured letter: a hit point less and the next picture, or at the last the burst.
  void damage();

  const BossPictures pictures;
  int hitPoints;
  bool heroCaught;
};

#endif  // GAMEPLAY_BOSS_H
