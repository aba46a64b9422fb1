// What a screen reader announces for each control, asked of oleacc as a
// reader asks it: the client object of the control's window, its name.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include "driver.h"
#include "texts.h"

namespace e2e {
namespace {

std::wstring AccessibleName(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return L"(no accessible object)";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(self, &name);
  object->Release();
  if (result != S_OK || !name) return L"(no name)";
  std::wstring text(name, SysStringLen(name));
  SysFreeString(name);
  return text;
}

TEST(ScreenReader, EveryControlHasTheNameItIsAnnouncedBy) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  FixtureFolder files(1000, 200);
  Vardigo app;
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  app.Click(form1::Command3);
  WaitUntil([&] { return IsVisible(app.Events()); }, kWindowWait, L"the event list");

  struct Named {
    HWND control;
    std::wstring name;
  };
  const Named named[] = {
      // A text box shows its value, so its name comes from elsewhere.
      {app.Control(form1::Location), L"Location"},
      {app.Control(form1::scaninterval), text::kIntervalLabel},
      {app.Control(form1::Command4), text::kChangeLocation},
      {app.Control(form1::Label2), text::kDisclaimerLink},
      {app.Control(form1::Command2), text::kStart},
      {app.Control(form1::Command3), text::kListOfEvents},
      {app.Control(form1::Command1), text::kMinimize},
      {app.EventsControl(form2::List), text::kEventsLabel},
      {app.EventsControl(form2::Command2), text::kClearEvents},
      {app.EventsControl(form2::Command1), text::kClose},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(Utf8(n.name));
    EXPECT_EQ(Utf8(AccessibleName(n.control)), Utf8(n.name));
  }
  // Naming left what the boxes show as it was.
  EXPECT_EQ(app.Text(form1::Location), files.Folder());
  EXPECT_EQ(app.Text(form1::scaninterval), text::kInterval);
  CoUninitialize();
}

}  // namespace
}  // namespace e2e
