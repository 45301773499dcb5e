/*
 * Maps private memory for the language and unmaps it again; a failed mapping ends the program.
 */
#include "platform/reserved_pages.hpp"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

namespace lang::detail {

void* reserve_pages(std::size_t bytes) {
  // Pages read as zero until written; MAP_NORESERVE sets no swap aside.
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    std::fputs("varno234: cannot reserve the language memory\n", stderr);
    std::exit(1);
  }
  return p;
}

void release_pages(void* p, std::size_t bytes) { munmap(p, bytes); }

}  // namespace lang::detail
