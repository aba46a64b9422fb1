// A file of its own, so no caller sees through the replacement operators and
// takes their malloc and free for a mismatched pair.
#include "heap_count.h"

#include <cstdlib>
#include <new>

namespace {
long g_allocations = 0;
}  // namespace

long vardigo::test::HeapAllocations() { return g_allocations; }

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
