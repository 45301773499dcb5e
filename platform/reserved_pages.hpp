#pragma once
// Address space reserved without committing it: pages read as zeros and
// take memory only once written. The language's memory and the allocator's
// maps are made of it.
#include <cstddef>

namespace lang::detail {

// Ends the program with a message when the space cannot be reserved.
void* reserve_pages(std::size_t bytes);
void release_pages(void* p, std::size_t bytes);

}  // namespace lang::detail
