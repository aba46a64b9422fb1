#pragma once
// Who has the front: which window of ours is in front and has the keyboard,
// and the modal box or chooser that waits in front of them all. Windows
// decides most of it; these keep what it leaves to the program, and what Wine
// does otherwise: the control that had the keyboard gets it back, a window
// asked to the front while hidden comes there once shown, a box that waits
// stays above our own windows, and a window nobody sees takes no key.
#include <windows.h>

#include <vector>

namespace vardigo::win32 {

// One window's part of it; the window passes on the messages listed below.
class Front {
 public:
  // Made: the keyboard starts in `first`, the first control that takes it.
  void Attach(HWND window, HWND first);
  void Detach();

  // SetForegroundWindow: active, on top, with the keyboard in the control
  // that had it last. A hidden window takes no key: it is only marked, and
  // comes to the front when it is shown.
  void BringToFront();
  // ShowWindow with `how`, then to the front if it was asked there meanwhile.
  void Show(int how);
  // Hidden, with the control that had the keyboard kept for its return.
  void Hide();

  // WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED and the message it posts
  // itself: true when handled, with `result` the message's answer.
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  // While a modal dialog of ours waits, our windows are disabled; one of them
  // shown, raised or activated hands the front back to the dialog, once the
  // show or raise under way is over.
  void RaiseWaitingDialog();

  HWND window_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool frontWanted_ = false;
  bool raisePosted_ = false;
};

// The modal dialog of this thread that waits now (a box, or the chooser), if
// any, brought to the front with the keyboard. MB_TOPMOST does nothing under
// Wine, and a window manager may stack a window shown since above it.
void BringWaitingDialogForward();

// Whose a box is when the program names no owner: the window of ours in
// front (the active one, else the topmost shown), else `main` (in the tray,
// or not shown yet). An owned box stays above its owner wherever that is
// shown, on Wine's desktop and under a window manager alike, and its owner
// gets the front back when it closes.
HWND BoxOwner(HWND main);

// A box's time in front. Windows disables only the owner; the others are
// held disabled here for as long, so every window of ours waits. Without an
// owner (no window of ours exists yet) the box is the task's: Windows
// disables every window of ours, and when it closes, hands the front to
// nobody in particular, so the window of ours that had it gets it back.
class BoxInFront {
 public:
  explicit BoxInFront(HWND owner);
  ~BoxInFront();
  BoxInFront(const BoxInFront&) = delete;
  BoxInFront& operator=(const BoxInFront&) = delete;

 private:
  HWND owner_;
  HWND before_;
  std::vector<HWND> held_;
};

// Wine gives a key to the window that had the keyboard when it was typed,
// which may be one hidden since (Esc on the event list with the main window in
// the tray): a key for a window nobody sees is dropped.
bool KeyForAWindowNobodySees(const MSG& msg);

}  // namespace vardigo::win32
