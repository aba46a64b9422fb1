#pragma once
#include <cstdint>

namespace vardigo::platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Reseed() = 0;  // from the system clock
  virtual double Next() = 0;  // in [0, 1)
};

// The real generator; portable, so it lives beside the interface. The clock
// comes from the platform: any counter that moves will do.
class ClockRandom final : public Random {
 public:
  using Clock = std::uint64_t (*)();
  explicit ClockRandom(Clock clock);
  void Reseed() override;
  double Next() override;

 private:
  Clock clock_;
  unsigned long long state_;
};

}  // namespace vardigo::platform
