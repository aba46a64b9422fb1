#pragma once

namespace vardigo::platform {

class Process {
 public:
  virtual ~Process() = default;
  // Ends the program at once; no window hears of it.
  [[noreturn]] virtual void End() = 0;
};

}  // namespace vardigo::platform
