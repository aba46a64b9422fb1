#pragma once

namespace vardigo::platform {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Reseed() = 0;  // from the system clock
  virtual double Next() = 0;  // in [0, 1)
};

// The real generator; portable, so it lives beside the interface.
class ClockRandom final : public Random {
 public:
  ClockRandom();
  void Reseed() override;
  double Next() override;

 private:
  unsigned long long state_;
};

}  // namespace vardigo::platform
