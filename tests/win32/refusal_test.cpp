// What the real user32 refuses, told in Windows' own words: a window class
// another module holds, and a timer on a window that is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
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
  ASSERT_EQ(window.Create(), std::nullopt);
  // Arming works while the window lives, so the refusals below come from its destruction and not
  // from the arguments.
  EXPECT_EQ(window.Arm(1000), std::nullopt);
  window.Disarm();
  ASSERT_TRUE(DestroyWindow(window.Hwnd()));
  // Windows names the window, Wine the handle.
  const std::string windowGone = win32::SystemMessage(ERROR_INVALID_WINDOW_HANDLE);
  const std::string handleGone = win32::SystemMessage(ERROR_INVALID_HANDLE);
  // Both timers are tried before the loop body runs, and each must give one of the two texts.
  for (const platform::Refusal& refused : {window.Arm(1000), window.ArmSettle(15)}) {
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(*refused == windowGone || *refused == handleGone) << *refused;
  }
}

}  // namespace
