// What the real user32 refuses, told in Windows' own words: a window class
// another module holds, a window or a control it will not make, and a timer
// on a window that is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
#include "platform/win32/timers.h"
#include "ui/layout.h"

namespace {

using namespace vardigo;

TEST(Refused, AClassNameTakenByAnotherWindowProcedureIsToldAndNoWindowIsMade) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The result is ignored because the class may not exist. Were it still registered, the
  // RegisterClassExW below would itself fail and end the test early.
  UnregisterClassW(L"VardigoEvents", instance);  // an earlier window of ours, if any
  WNDCLASSEXW other{};
  other.cbSize = sizeof other;
  // The foreign procedure is what sets this case apart from the next test, where the name is also
  // taken but by the program's own class.
  other.lpfnWndProc = &DefWindowProcW;
  other.hInstance = instance;
  other.lpszClassName = L"VardigoEvents";
  ASSERT_TRUE(RegisterClassExW(&other)) << GetLastError();
  {
    win32::Win32ListWindow list(instance, ui::kForm2Spec, ui::form2::List,
                                LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(list.Load(), win32::SystemMessage(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(list.Hwnd(), nullptr);
  }
  // Frees the name again, since the class belongs to the whole process and the next test needs
  // Load to succeed under it.
  UnregisterClassW(L"VardigoEvents", instance);
}

// Refuses to make windows of one class, as a CBT hook may: CreateWindowExW
// then fails for them, and only for them.
class Veto {
 public:
  explicit Veto(const wchar_t* cls) {
    cls_ = cls;
    hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~Veto() {
    UnhookWindowsHookEx(hook_);
    cls_ = nullptr;
  }
  Veto(const Veto&) = delete;
  Veto& operator=(const Veto&) = delete;
  bool Hooked() const { return hook_ != nullptr; }
  static int vetoed;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND && cls_) {
      const wchar_t* cls = reinterpret_cast<const CBT_CREATEWNDW*>(lp)->lpcs->lpszClass;
      if (!IS_INTRESOURCE(cls) && lstrcmpiW(cls, cls_) == 0) {
        ++vetoed;
        return 1;
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static const wchar_t* cls_;
  HHOOK hook_;
};
const wchar_t* Veto::cls_ = nullptr;
int Veto::vetoed = 0;

// The window itself or any of its controls: told, and nothing left behind.
TEST(Refused, AWindowOrAControlWindowsWillNotMakeIsToldAndNothingIsLeft) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  for (const wchar_t* cls : {L"VardigoMain", L"VardigoEvents", L"EDIT", L"BUTTON", L"LISTBOX"}) {
    SCOPED_TRACE(win32::Narrow(cls));
    win32::Win32MainWindow main(instance, ui::kForm1Spec, icon);
    win32::Win32ListWindow list(instance, ui::kForm2Spec, ui::form2::List, icon);
    const bool mainHasIt = lstrcmpW(cls, L"VardigoEvents") != 0 && lstrcmpW(cls, L"LISTBOX") != 0;
    const bool listHasIt = lstrcmpW(cls, L"VardigoMain") != 0 && lstrcmpW(cls, L"EDIT") != 0;
    platform::Refusal mainRefused, listRefused;
    Veto::vetoed = 0;
    {
      const Veto veto(cls);
      ASSERT_TRUE(veto.Hooked()) << GetLastError();
      mainRefused = main.Create();
      listRefused = list.Load();
    }
    EXPECT_GT(Veto::vetoed, 0) << "the hook never refused";
    EXPECT_EQ(mainRefused.has_value(), mainHasIt);
    EXPECT_EQ(listRefused.has_value(), listHasIt);
    EXPECT_EQ(main.Hwnd() == nullptr, mainHasIt) << "the main window";
    EXPECT_EQ(list.Hwnd() == nullptr, listHasIt) << "the event list";
    for (const platform::Refusal& refused : {mainRefused, listRefused}) {
      if (!refused) continue;
      EXPECT_FALSE(refused->empty());
      EXPECT_NE(*refused, win32::SystemMessage(ERROR_SUCCESS)) << "a refusal told as a success";
    }
    // Asked again once Windows makes it: made.
    EXPECT_EQ(main.Create(), std::nullopt);
    EXPECT_EQ(list.Load(), std::nullopt);
  }
}

TEST(Refused, OurOwnClassRegisteredTwiceServesBothWindows) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  win32::Win32ListWindow first(instance, ui::kForm2Spec, ui::form2::List, icon);
  win32::Win32ListWindow second(instance, ui::kForm2Spec, ui::form2::List, icon);
  EXPECT_EQ(first.Load(), std::nullopt);
  // The first window is still alive here, so its class is still registered when the second loads;
  // nullopt means nothing was refused.
  EXPECT_EQ(second.Load(), std::nullopt);
  EXPECT_NE(second.Hwnd(), nullptr);
}

TEST(Refused, ATimerOnAWindowThatIsGoneIsToldInWindowsWords) {
  win32::Win32MainWindow window(GetModuleHandleW(nullptr), ui::kForm1Spec,
                                LoadIconW(nullptr, IDI_APPLICATION));
  win32::Win32Timers timers;
  window.SetTimers(&timers);
  ASSERT_EQ(window.Create(), std::nullopt);
  EXPECT_EQ(timers.Arm(1000), std::nullopt);
  timers.Disarm();
  ASSERT_TRUE(DestroyWindow(window.Hwnd()));
  // Windows names the window, Wine the handle.
  const std::string windowGone = win32::SystemMessage(ERROR_INVALID_WINDOW_HANDLE);
  const std::string handleGone = win32::SystemMessage(ERROR_INVALID_HANDLE);
  for (const platform::Refusal& refused : {timers.Arm(1000), timers.ArmSettle(15)}) {
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(*refused == windowGone || *refused == handleGone) << *refused;
  }
}

}  // namespace
