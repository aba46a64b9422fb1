#pragma once
// Linking heap_count.cpp into a test program replaces its global operator
// new with one that counts, so a test can see what a step takes from the heap.

namespace vardigo::test {

// Every operator new of the program so far.
long HeapAllocations();

// What `step` allocated.
template <typename Step>
long AllocationsOf(Step step) {
  const long before = HeapAllocations();
  step();
  return HeapAllocations() - before;
}

}  // namespace vardigo::test
