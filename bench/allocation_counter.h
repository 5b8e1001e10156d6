// Heap allocations through the global operator new, counted by the benchmark binary's own
// replacement of it (allocation_counter.cpp). The count covers the host libraries as well,
// since the program's operator new serves every module of the process.
#pragma once

#include <cstdint>

// Allocations since the program started. Thread-safe.
uint64_t AllocationCount();

// Allocations made while `work` runs.
template <typename Work>
uint64_t CountAllocations(Work&& work) {
  const uint64_t before = AllocationCount();
  work();
  return AllocationCount() - before;
}
