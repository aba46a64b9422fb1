#pragma once
// The end of the program, as ExitProcess ends Vardigo: the action runs in a
// child process, which the fake's end leaves at once, so nothing after the
// end runs, no destructor either. The child hands back what it left.
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "rig.h"

namespace vardigo::test {

struct TrayCall {
  platform::TrayMessage message;
  platform::Handle hWnd;
  std::uint32_t uID;
};

struct Ended {
  bool ended = false;  // false: the action returned, or the child died another way
  std::vector<std::string> journal;
  std::vector<fake::Box> boxes;
  std::vector<TrayCall> trayCalls;
  bool iconPresent = false;
  bool timerArmed = false;
  bool settleArmed = false;
};

// Runs `action` on `rig` until the program ends; `rig` itself is left as it
// was before.
Ended RunToTheEnd(Rig& rig, const std::function<void(Rig&)>& action);

}  // namespace vardigo::test
