#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/EventCleanedUp.h"
#include "engine/EventCollision.h"
#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/EventView.h"

TEST(Event, EachClassCarriesItsTypeString) {
  EXPECT_EQ(Event().getType(), "__undefined__");
  EXPECT_EQ(EventStep().getType(), "__step__");
  EXPECT_EQ(EventOut().getType(), "__out__");
  EXPECT_EQ(EventKeyboard().getType(), "__keyboard__");
  EXPECT_EQ(EventMouse().getType(), "__mouse__");
  EXPECT_EQ(EventCollision().getType(), "__collision__");
  EXPECT_EQ(EventView().getType(), "__view__");
  EXPECT_EQ(EventCleanedUp().getType(), "__cleanedup__");

  // Destroyed through the base, as senders may do.
  std::unique_ptr<Event> event = std::make_unique<EventView>("Level", 3, true);
  event->setType("other");
  EXPECT_EQ(event->getType(), "other");
}

TEST(Event, DefaultsAndFields) {
  EventView view;
  EXPECT_EQ(view.getTag(), "__view__");
  EXPECT_EQ(view.getValue(), 0);
  EXPECT_FALSE(view.getDelta());
  EventView tagged("Level", -2, true);
  EXPECT_EQ(tagged.getTag(), "Level");
  EXPECT_EQ(tagged.getValue(), -2);
  EXPECT_TRUE(tagged.getDelta());

  EventMouse mouse;
  EXPECT_EQ(mouse.getMouseAction(), NO_MOUSE_ACTION);
  EXPECT_EQ(static_cast<int>(NO_MOUSE_ACTION), 4);
  EXPECT_EQ(mouse.getMouseX(), 0);
  EXPECT_EQ(mouse.getMouseY(), 0);

  EventKeyboard key;
  EXPECT_EQ(key.getKey(), 0);
  key.setKey(KEY_CODE_UP);
  EXPECT_EQ(key.getKey(), KEY_CODE_UP);

  EventCollision none;
  EXPECT_EQ(none.getObject1(), nullptr);
  EXPECT_EQ(none.getObject2(), nullptr);
  EXPECT_EQ(none.getPosition().getX(), 0);
  Object* a = reinterpret_cast<Object*>(0x10);
  Object* b = reinterpret_cast<Object*>(0x20);
  EventCollision hit(a, b, Position(4, 5));
  EXPECT_EQ(hit.getObject1(), a);
  EXPECT_EQ(hit.getObject2(), b);
  EXPECT_EQ(hit.getPosition().getX(), 4);
  EXPECT_EQ(hit.getPosition().getY(), 5);
}
