#include "engine/Manager.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/EventStep.h"
#include "engine/EventView.h"
#include "tests/support/Probe.h"
#include "tests/support/Scenario.h"

TEST(Manager, DeliversInRegistrationOrderAndTwiceToADuplicate) {
  runIsolated([] {
    auto table = std::make_unique<Manager>();
    std::vector<std::string> order;
    Probe* first = new Probe("first");
    Probe* second = new Probe("second");
    for (Probe* probe : {first, second}) {
      probe->react = [&order, probe](Event*) { order.push_back(probe->getType()); };
    }
    EXPECT_EQ(table->registerInterest(first, "__step__"), 0);
    EXPECT_EQ(table->registerInterest(second, "__step__"), 0);
    EXPECT_EQ(table->registerInterest(first, "__step__"), 0);
    EventStep step;
    table->onEvent(&step);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));

    // A type differing only in case is another type.
    EventStep shouted;
    shouted.setType("__STEP__");
    table->onEvent(&shouted);
    EXPECT_EQ(order.size(), 3u);
  });
}

TEST(Manager, ObjectMadeDuringADeliveryReceivesIt) {
  runIsolated([] {
    auto table = std::make_unique<Manager>();
    Probe* maker = new Probe("maker");
    Probe* born = nullptr;
    maker->react = [&](Event*) {
      if (born == nullptr) {
        born = new Probe("born");
        table->registerInterest(born, "__step__");
      }
    };
    table->registerInterest(maker, "__step__");
    EventStep step;
    table->onEvent(&step);
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(born->count("__step__"), 1);
    EXPECT_EQ(maker->count("__step__"), 1);
  });
}

TEST(Manager, RemovingTheLastObjectOfATypeClosesTheTable) {
  runIsolated([] {
    auto table = std::make_unique<Manager>();
    Probe* a = new Probe;
    Probe* b = new Probe;
    table->registerInterest(a, "one");
    table->registerInterest(a, "two");
    table->registerInterest(b, "three");
    EXPECT_EQ(table->unregisterInterest(a, "one"), 0);
    EXPECT_EQ(table->unregisterInterest(a, "never"), 0);  // unknown type: nothing changes
    EXPECT_EQ(table->unregisterInterest(b, "two"), 0);    // not listed: nothing changes
    table->registerInterest(b, "four");

    EventView two;
    two.setType("two");
    table->onEvent(&two);
    EventView three;
    three.setType("three");
    table->onEvent(&three);
    EventView four;
    four.setType("four");
    table->onEvent(&four);
    EventView one;
    one.setType("one");
    table->onEvent(&one);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"two"}));
    EXPECT_EQ(b->seen, (std::vector<std::string>{"three", "four"}));

    // A handler that unregisters the last object of its type during the delivery must not
    // hand the event on to the type that moves into its place.
    a->react = [&](Event*) { table->unregisterInterest(a, "two"); };
    table->onEvent(&two);
    EXPECT_EQ(b->seen, (std::vector<std::string>{"three", "four"}));

    // One that empties an earlier type moves the delivered type's entry down one place: the
    // objects after it in that entry still receive the event.
    b->react = [&](Event*) { table->unregisterInterest(b, "three"); };
    Probe* after = new Probe;
    table->registerInterest(after, "four");
    table->onEvent(&four);
    EXPECT_EQ(b->seen, (std::vector<std::string>{"three", "four", "four"}));
    EXPECT_EQ(after->seen, (std::vector<std::string>{"four"}));
  });
}

TEST(Manager, RefusesTheHundredAndFirstType) {
  runIsolated([] {
    auto table = std::make_unique<Manager>();
    Probe* probe = new Probe;
    for (int i = 0; i < MAX_EVENT_TYPES; i++) {
      ASSERT_EQ(table->registerInterest(probe, "type" + std::to_string(i)), 0);
    }
    EXPECT_EQ(table->registerInterest(probe, "one too many"), -1);
    EXPECT_EQ(table->registerInterest(new Probe, "type42"), 0);  // existing types still take more

    EventView last;
    last.setType("type99");
    table->onEvent(&last);
    EventView refused;
    refused.setType("one too many");
    table->onEvent(&refused);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"type99"}));
  });
}

TEST(Manager, StartedFlagAndValidTypes) {
  Manager manager;
  EXPECT_FALSE(manager.isStarted());
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  EXPECT_FALSE(manager.isValid("__step__"));
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
}

TEST(Manager, TableTouchesOnlyTheListsInUse) {
  runIsolated([] {
    // A hundred lists per manager, each of which may hold 5000 objects: a manager with two
    // event types costs a few pages, not four megabytes.
    void* memory =
        mmap(nullptr, sizeof(Manager), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Manager* table = new (memory) Manager();
    Probe* probe = new Probe;
    table->registerInterest(probe, "one");
    table->registerInterest(probe, "two");
    table->unregisterInterest(probe, "one");
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> flags((sizeof(Manager) + page - 1) / page);
    mincore(memory, sizeof(Manager), flags.data());
    int resident = 0;
    for (unsigned char flag : flags) {
      resident += flag & 1;
    }
    EXPECT_LE(resident, 6) << "of " << flags.size() << " pages";
    table->~Manager();
  });
}
