#pragma once
// The shell's notification area read from outside the shell: which icons it
// holds, what their tooltips say, where they sit and how they look, and a
// click on one as the mouse would make it. Under Wine the shell is the
// explorer of the virtual desktop; its tray window is Shell_TrayWnd.
#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace shell_tray {

// The tray window, waited for up to `timeoutMs`; nullptr when no shell runs.
HWND WaitForTray(DWORD timeoutMs);

// Whether the shell holds the icon (owner, id): it refuses an empty modify of
// an icon it does not know.
bool HasIcon(HWND owner, UINT id);

// Removes the icon (owner, id) behind its owner's back, as a new shell starts
// without it.
bool Forget(HWND owner, UINT id);

// Where a shown icon sits: the window that draws it and its rectangle there.
struct Spot {
  HWND window;
  RECT rect;
};

struct Shown {
  std::wstring tip;
  Spot spot;
};

// Every icon the tray shows, read through the tooltip control of the
// shell's process.
std::vector<Shown> ShownIcons();

// The shown icon whose tooltip reads `tip`; nothing when no shown icon has it.
std::optional<Spot> IconWithTip(const std::wstring& tip);

// The colour drawn at the centre of the icon.
COLORREF ColourAt(const Spot& icon);

// A press and release of the left button at the centre of the icon.
void Click(const Spot& icon);

// A notification area of our own, in front of the shell's: Shell_NotifyIcon
// hands its record to the first Shell_TrayWnd it finds, so while this lives
// every record comes here and is written down instead. Wine's shell32 sends it
// as WM_COPYDATA, the message in dwData, the owner and id first in the data.
class StandIn {
 public:
  struct Record {
    DWORD message;  // NIM_ADD, NIM_MODIFY, NIM_DELETE
    HWND owner;
    UINT id;
  };

  StandIn();  // returns once the window takes records
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  std::vector<Record> Records() const;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp);

  mutable std::mutex mutex_;
  std::vector<Record> records_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace shell_tray
