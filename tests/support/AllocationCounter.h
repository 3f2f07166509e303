#ifndef TESTS_SUPPORT_ALLOCATIONCOUNTER_H
#define TESTS_SUPPORT_ALLOCATIONCOUNTER_H

// Counts the calls of the global operator new that this thread makes while a counter is alive,
// and those of operator delete[] (the blocks given back). The test binary replaces operator new
// for this; outside a counter it costs one branch. A counter can also make every allocation of
// its thread fail, as when memory has run out: the plain forms then throw, the nothrow forms
// answer null.
class AllocationCounter {
 public:
  AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  ~AllocationCounter();

  // Allocations since the counter was made.
  long count() const;
  // Arrays deleted since the counter was made.
  long arraysDeleted() const;
  // From now on every allocation of this thread fails (true) or succeeds again (false), until
  // the counter goes.
  void failAllocations(bool fail);
};

#endif  // TESTS_SUPPORT_ALLOCATIONCOUNTER_H
