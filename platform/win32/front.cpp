#include "platform/win32/front.h"

namespace vardigo::win32 {

namespace {

// Posted to ourselves: bring the dialog that waits back to the front.
constexpr UINT kRaiseWaitingDialog = WM_APP + 1;

// The dialog that waits is the one the others' modal loops left enabled.
BOOL CALLBACK FindWaitingDialog(HWND window, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(window, cls, 16);
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

bool TakesTheFront(HWND window) {
  return window && IsWindowVisible(window) && IsWindowEnabled(window) && !IsIconic(window);
}

// The topmost window of ours that can take the front, if any.
HWND TopmostOfOurs() {
  const DWORD thread = GetCurrentThreadId();
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindowThreadProcessId(w, nullptr) == thread && TakesTheFront(w)) return w;
  }
  return nullptr;
}

// The window of ours that had the front when the box opened, else the
// topmost of ours that can take it, a box that still waits included.
void GiveTheFrontBack(HWND before) {
  HWND next = TakesTheFront(before) ? before : TopmostOfOurs();
  if (!next) return;
  SetForegroundWindow(next);
  SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

struct Holding {
  HWND owner;
  std::vector<HWND>* held;
};

BOOL CALLBACK HoldOthers(HWND window, LPARAM param) {
  auto& holding = *reinterpret_cast<Holding*>(param);
  if (window != holding.owner && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    holding.held->push_back(window);
  }
  return TRUE;
}

}  // namespace

void Front::Attach(HWND window, HWND first) {
  window_ = window;
  lastFocus_ = first;
  frontWanted_ = false;
  raisePosted_ = false;
}

void Front::Detach() { Attach(nullptr, nullptr); }

void Front::BringToFront() {
  if (!window_) return;
  frontWanted_ = !IsWindowVisible(window_);
  if (frontWanted_) return;
  SetForegroundWindow(window_);
  // While a modal dialog of ours waits, the front is the dialog's (WM_ACTIVATE).
  if (!IsWindowEnabled(window_)) return;
  // Made sure of here: Wine may leave the window active below another of ours.
  SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (GetActiveWindow() != window_) SetActiveWindow(window_);
  SetFocus(lastFocus_ ? lastFocus_ : window_);
}

void Front::Show(int how) {
  ShowWindow(window_, how);
  if (frontWanted_) BringToFront();
}

void Front::Hide() {
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus)) lastFocus_ = focus;
  ShowWindow(window_, SW_HIDE);
}

bool Front::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
      } else if (!IsWindowEnabled(window_)) {
        RaiseWaitingDialog();  // a modal dialog of ours waits: it keeps the front
      } else if (!HIWORD(wp)) {
        SetFocus(lastFocus_ ? lastFocus_ : window_);
      }
      return true;
    case WM_SETFOCUS:
      if (lastFocus_) SetFocus(lastFocus_);
      return true;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!IsWindowEnabled(window_) &&
          (pos->flags & SWP_SHOWWINDOW || !(pos->flags & SWP_NOZORDER))) {
        RaiseWaitingDialog();
      }
      return false;  // the default handling sends WM_SIZE and WM_MOVE
    }
    case kRaiseWaitingDialog:
      raisePosted_ = false;
      BringWaitingDialogForward();
      return true;
    default:
      return false;
  }
}

void Front::RaiseWaitingDialog() {
  if (raisePosted_) return;
  raisePosted_ = PostMessageW(window_, kRaiseWaitingDialog, 0, 0) != FALSE;
}

void BringWaitingDialogForward() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindWaitingDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog);
}

HWND BoxOwner(HWND main) {
  HWND active = GetActiveWindow();
  if (TakesTheFront(active)) return active;
  HWND topmost = TopmostOfOurs();
  return topmost ? topmost : main;
}

BoxInFront::BoxInFront(HWND owner) : owner_(owner), before_(GetActiveWindow()) {
  if (!owner_) return;
  Holding holding{owner_, &held_};
  EnumThreadWindows(GetCurrentThreadId(), &HoldOthers, reinterpret_cast<LPARAM>(&holding));
}

BoxInFront::~BoxInFront() {
  // Windows has given the owner the front already; enabling takes none.
  for (HWND window : held_) EnableWindow(window, TRUE);
  if (!owner_) GiveTheFrontBack(before_);
}

bool KeyForAWindowNobodySees(const MSG& msg) {
  return msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
         !IsWindowVisible(GetAncestor(msg.hwnd, GA_ROOT));
}

}  // namespace vardigo::win32
