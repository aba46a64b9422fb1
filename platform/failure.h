#pragma once
// A platform service that cannot do what it was asked throws Failure. The
// callers decide how far it reaches: the rest of a check, or one step of a tick.
#include <stdexcept>

namespace vardigo::platform {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vardigo::platform
