#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Only the thread that made the counter counts: the terminal harness's reader thread
// allocates as the screen's bytes come in, which is not the game's doing.
thread_local bool counting = false;
thread_local bool failing = false;
long allocations = 0;
long arrayDeletes = 0;

void* allocateOrNull(std::size_t size) {
  if (counting) {
    allocations++;
    if (failing) {
      return nullptr;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}

void deleteArray(void* memory) {
  if (counting && memory != nullptr) {
    arrayDeletes++;
  }
  std::free(memory);
}

void* allocate(std::size_t size) {
  void* memory = allocateOrNull(size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  return memory;
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}

void* operator new[](std::size_t size) {
  return allocate(size);
}

// The forms that answer null instead of throwing are counted too, and must take their memory
// where the deletes below give it back.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  deleteArray(memory);
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete[](void* memory) noexcept {
  deleteArray(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
  deleteArray(memory);
}

AllocationCounter::AllocationCounter() {
  allocations = 0;
  arrayDeletes = 0;
  counting = true;
}

AllocationCounter::~AllocationCounter() {
  counting = false;
  failing = false;
}

long AllocationCounter::arraysDeleted() const {
  return arrayDeletes;
}

void AllocationCounter::failAllocations(bool fail) {
  failing = fail;
}

long AllocationCounter::count() const {
  return allocations;
}
