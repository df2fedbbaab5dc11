// Counts the heap allocations the benchmark binary makes while a count is open.
#pragma once

#include <cstddef>

namespace bench {

// Starts counting this thread's allocations from zero.
void start_counting_allocations();
// Stops counting and returns the allocations made since the start.
std::size_t stop_counting_allocations();

}  // namespace bench
