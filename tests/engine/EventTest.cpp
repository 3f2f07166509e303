/*
 * Checks what events carry: a type, held both as a text and as a number that stand for each other,
 * and the fields of each event class, as defaults and as set. Type texts are matched by content,
 * so a text a game makes up works beside the engine's own.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/EventCleanedUp.h"
#include "engine/EventCleanedUp.h"
#include "engine/EventCollision.h"
#include "engine/EventKeyboard.h"
#include "engine/EventMouse.h"
#include "engine/EventOut.h"
#include "engine/EventStep.h"
#include "engine/EventView.h"

// The texts are spelled out here instead of using the constants, so that a change to a constant's
// text shows up as a failure.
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
  // The type can be changed on a live event and is not tied to its class: this EventView now
  // reports "other".
  event->setType("other");
  EXPECT_EQ(event->getType(), "other");
}

// The managers and handlers tell types apart by number: each text must keep one number, the
// engine's own types the fixed ones beside their texts, and a set type's text must read back.
TEST(Event, EachTypeTextHasOneNumber) {
  // Each row owns its event through a unique_ptr, which cannot be copied, so the loop below has to
  // take the rows by reference.
  const struct {
    std::unique_ptr<Event> event;
    const char* text;
    int id;
  } cases[] = {
      {std::make_unique<Event>(), UNDEFINED_EVENT, UNDEFINED_EVENT_ID},
      {std::make_unique<EventStep>(), STEP_EVENT, STEP_EVENT_ID},
      {std::make_unique<EventKeyboard>(), KEYBOARD_EVENT, KEYBOARD_EVENT_ID},
      {std::make_unique<EventMouse>(), MOUSE_EVENT, MOUSE_EVENT_ID},
      {std::make_unique<EventCollision>(), COLLISION_EVENT, COLLISION_EVENT_ID},
      {std::make_unique<EventOut>(), OUT_EVENT, OUT_EVENT_ID},
      {std::make_unique<EventView>(), VIEW_EVENT, VIEW_EVENT_ID},
      {std::make_unique<EventCleanedUp>(), CLEANED_UP_EVENT, CLEANED_UP_EVENT_ID},
  };
  for (const auto& each : cases) {
    // The pairing is checked three ways: from event to number, from text to number and from number
    // back to text.
    EXPECT_EQ(each.event->getTypeId(), each.id) << each.text;
    EXPECT_EQ(eventTypeId(each.text), each.id) << each.text;
    EXPECT_EQ(eventTypeName(each.id), each.text);
  }

  // A text that no event was given is answered with -1, which is not a type's number.
  EXPECT_EQ(knownEventTypeId("never named by anyone"), -1);
  Event first;
  first.setType("a game's own type");
  Event second;
  // Joined at run time, so this text lies in different memory from the literal above; equal
  // numbers show that the characters are compared, not the addresses.
  second.setType(std::string("a game's own") + " type");
  EXPECT_EQ(first.getTypeId(), second.getTypeId());
  EXPECT_EQ(knownEventTypeId("a game's own type"), first.getTypeId());
  EXPECT_GT(first.getTypeId(), CLEANED_UP_EVENT_ID);
  EXPECT_EQ(second.getType(), "a game's own type");
  Event third;
  // Begins with the whole of the first text, so a comparison that stopped at the shorter length
  // would wrongly give both one number.
  third.setType("a game's own type, too");
  EXPECT_NE(third.getTypeId(), first.getTypeId());
  // Numbers out of the table read as the undefined type rather than anything else.
  EXPECT_EQ(eventTypeName(-1), UNDEFINED_EVENT);
  EXPECT_EQ(eventTypeName(1 << 20), UNDEFINED_EVENT);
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
  // Pins the number itself, so reordering the enum's values fails here.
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
  // Made-up addresses with no objects behind them: the event may only store and return them, as
  // following one would be invalid. They differ so that a swap of the two would be noticed.
  Object* a = reinterpret_cast<Object*>(0x10);
  Object* b = reinterpret_cast<Object*>(0x20);
  EventCollision hit(a, b, Position(4, 5));
  EXPECT_EQ(hit.getObject1(), a);
  EXPECT_EQ(hit.getObject2(), b);
  EXPECT_EQ(hit.getPosition().getX(), 4);
  EXPECT_EQ(hit.getPosition().getY(), 5);
}
