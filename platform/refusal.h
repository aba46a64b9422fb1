#pragma once
#include <optional>
#include <string>

namespace vardigo::platform {

// What the system said when it would not make a window or set a timer, in
// its own words ("Not enough memory resources are available..."); none when
// it did.
using Refusal = std::optional<std::string>;

}  // namespace vardigo::platform
