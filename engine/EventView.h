#ifndef ENGINE_EVENTVIEW_H
#define ENGINE_EVENTVIEW_H

#include <string>

#include "engine/Event.h"

constexpr const char VIEW_EVENT[] = "__view__";
const int VIEW_EVENT_ID = 6;

// Updates the on-screen displays whose label equals the tag: adds the value to the shown value
// when delta is true, replaces it when false.
class EventView : public Event {
 public:
  // Type "__view__", tag "__view__", value 0, delta false.
  EventView();
  EventView(std::string tag, int value, bool delta);

  void setTag(std::string tag);
  // A copy of the tag.
  std::string getTag() const;
  void setValue(int value);
  int getValue() const;
  void setDelta(bool delta);
  bool getDelta() const;

 private:
  std::string tag;
  int value;
  bool delta;
};

#endif  // ENGINE_EVENTVIEW_H
