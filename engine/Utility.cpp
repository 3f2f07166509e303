#include "engine/Utility.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/Object.h"
#include "engine/WorldManager.h"

char* getTimeString() {
  static char time_str[32];
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  std::snprintf(time_str, sizeof time_str, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                local.tm_sec);
  return time_str;
}

bool valueInRange(int value, int min, int max) {
  return min <= value && value <= max;
}

bool positionsIntersect(Position p1, Position p2) {
  return p1.getX() == p2.getX() && p1.getY() == p2.getY();
}

bool boxIntersectsBox(Box a, Box b) {
  const int ax = a.getCorner().getX();
  const int ay = a.getCorner().getY();
  const int bx = b.getCorner().getX();
  const int by = b.getCorner().getY();
  const bool horizontal = valueInRange(ax, bx, bx + b.getHorizontal() - 1) ||
                          valueInRange(bx, ax, ax + a.getHorizontal() - 1);
  const bool vertical = valueInRange(ay, by, by + b.getVertical() - 1) ||
                        valueInRange(by, ay, ay + a.getVertical() - 1);
  return horizontal && vertical;
}

bool boxContainsPoint(Box box, Position p) {
  const Position corner = box.getCorner();
  return valueInRange(p.getX(), corner.getX(), corner.getX() + box.getHorizontal() - 1) &&
         valueInRange(p.getY(), corner.getY(), corner.getY() + box.getVertical() - 1);
}

Box getWorldBox(const Object* object) {
  Box box = object->getBox();
  const Position corner = box.getCorner();
  const Position position = object->getPosition();
  box.setCorner(Position(corner.getX() + position.getX(), corner.getY() + position.getY()));
  return box;
}

float distance(Position p1, Position p2) {
  return static_cast<float>(std::abs(p1.getX() - p2.getX()) + std::abs(p1.getY() - p2.getY()));
}

Position worldToView(Position p) {
  const Position corner = WorldManager::getInstance().getView().getCorner();
  return Position(p.getX() - corner.getX(), p.getY() - corner.getY());
}

Position viewToWorld(Position p) {
  const Position corner = WorldManager::getInstance().getView().getCorner();
  return Position(p.getX() + corner.getX(), p.getY() + corner.getY());
}

std::string intToString(int n) {
  // The same digits as a stream would give, without building a stream and its locale on every
  // frame of every display.
  return std::to_string(n);
}

int velocityStep(float velocity, float& countdown) {
  if (velocity == 0) {
    return 0;
  }
  countdown -= std::fabs(velocity);
  if (countdown > 0) {
    return 0;
  }
  const float reach = 1.0f - countdown;
  const int cells = static_cast<int>(std::floor(static_cast<double>(reach)));
  countdown = static_cast<float>(std::fmod(static_cast<double>(countdown), 1.0) + 1.0);
  return velocity < 0 ? -cells : cells;
}
