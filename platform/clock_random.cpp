#include "platform/random.h"

namespace vardigo::platform {

namespace {
// splitmix64: tiny and good enough for a tooltip.
unsigned long long Mix(unsigned long long& s) {
  unsigned long long z = (s += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

ClockRandom::ClockRandom(Clock clock) : clock_(clock), state_(clock()) {}

// Two reseeds within one clock tick still move on: the old state is mixed in.
void ClockRandom::Reseed() { state_ = Mix(state_) ^ clock_(); }

double ClockRandom::Next() { return static_cast<double>(Mix(state_) >> 11) * 0x1.0p-53; }

}  // namespace vardigo::platform
