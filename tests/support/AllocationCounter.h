#ifndef TESTS_SUPPORT_ALLOCATIONCOUNTER_H
#define TESTS_SUPPORT_ALLOCATIONCOUNTER_H

// Counts the calls of the global operator new that this thread makes while a counter is alive.
// The test binary replaces operator new for this; outside a counter it costs one branch.
class AllocationCounter {
 public:
  AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  ~AllocationCounter();

  // Allocations since the counter was made.
  long count() const;
};

#endif  // TESTS_SUPPORT_ALLOCATIONCOUNTER_H
