// Vardigo under a dark high-contrast colour scheme, read back from the
// screen's pixels: every label, box and button, the event list's heading and
// its lines stand out from what they are drawn on. The scheme is the session's
// for every program, so this runs alone and puts the old one back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"
#include "texts.h"
#include "screen_keys.h"

namespace e2e {
namespace {

// White text on black, as in Windows' "High Contrast Black".
struct SchemeColour {
  const wchar_t* name;  // as HKCU\Control Panel\Colors keeps it
  int index;
  COLORREF colour;
};
const SchemeColour kDarkScheme[] = {
    {L"Window", COLOR_WINDOW, RGB(0, 0, 0)},
    {L"WindowText", COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {L"ButtonFace", COLOR_BTNFACE, RGB(0, 0, 0)},
    {L"ButtonText", COLOR_BTNTEXT, RGB(255, 255, 255)},
    {L"ButtonHilight", COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {L"ButtonLight", COLOR_3DLIGHT, RGB(255, 255, 255)},
    {L"ButtonShadow", COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {L"ButtonDkShadow", COLOR_3DDKSHADOW, RGB(255, 255, 255)},
    {L"GrayText", COLOR_GRAYTEXT, RGB(0, 255, 0)},
    {L"Hilight", COLOR_HIGHLIGHT, RGB(0, 0, 255)},
    {L"HilightText", COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {L"Menu", COLOR_MENU, RGB(0, 0, 0)},
    {L"MenuText", COLOR_MENUTEXT, RGB(255, 255, 255)},
    {L"InfoWindow", COLOR_INFOBK, RGB(0, 0, 0)},
    {L"InfoText", COLOR_INFOTEXT, RGB(255, 255, 255)},
    {L"ActiveTitle", COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {L"TitleText", COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {L"InactiveTitle", COLOR_INACTIVECAPTION, RGB(0, 128, 0)},
    {L"InactiveTitleText", COLOR_INACTIVECAPTIONTEXT, RGB(255, 255, 255)},
    {L"WindowFrame", COLOR_WINDOWFRAME, RGB(255, 255, 255)},
    {L"Scrollbar", COLOR_SCROLLBAR, RGB(0, 0, 0)},
    {L"AppWorkSpace", COLOR_APPWORKSPACE, RGB(0, 0, 0)},
};
constexpr wchar_t kColours[] = L"Control Panel\\Colors";

std::wstring RegistryText(COLORREF c) {
  return std::to_wstring(GetRValue(c)) + L" " + std::to_wstring(GetGValue(c)) + L" " +
         std::to_wstring(GetBValue(c));
}

// The scheme in force as the control panel puts it there: for the session,
// which is what a program started in it reads (a session's colours win over
// the registry's, as wineboot's theme leaves them in the session that made
// the prefix), and in the registry, for the sessions after. The old values
// come back on the way out, however the test ends.
class SchemeInForce {
 public:
  SchemeInForce() {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kColours, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
      Fail(L"cannot open HKCU\\Control Panel\\Colors");
    }
    // Read before the registry changes: Wine takes a program's colours on
    // first use, from the registry where the session holds none.
    for (const SchemeColour& c : kDarkScheme) {
      oldIndices_.push_back(c.index);
      oldColours_.push_back(GetSysColor(c.index));
    }
    std::vector<int> indices;
    std::vector<COLORREF> colours;
    for (const SchemeColour& c : kDarkScheme) {
      wchar_t old[64] = {};
      DWORD size = sizeof old - sizeof(wchar_t);
      DWORD type = 0;
      const bool had = RegQueryValueExW(key_, c.name, nullptr, &type, reinterpret_cast<BYTE*>(old),
                                        &size) == ERROR_SUCCESS &&
                       type == REG_SZ;
      saved_.emplace_back(c.name, had ? std::optional<std::wstring>(old) : std::nullopt);
      Set(c.name, RegistryText(c.colour).c_str());
      indices.push_back(c.index);
      colours.push_back(c.colour);
    }
    if (!SetSysColors(static_cast<int>(indices.size()), indices.data(), colours.data())) {
      Fail(L"SetSysColors refused the scheme");
    }
  }
  ~SchemeInForce() {
    SetSysColors(static_cast<int>(oldIndices_.size()), oldIndices_.data(), oldColours_.data());
    for (const auto& [name, old] : saved_) {
      if (old) {
        Set(name.c_str(), old->c_str());
      } else {
        RegDeleteValueW(key_, name.c_str());
      }
    }
    RegCloseKey(key_);
  }
  SchemeInForce(const SchemeInForce&) = delete;
  SchemeInForce& operator=(const SchemeInForce&) = delete;

 private:
  void Set(const wchar_t* name, const wchar_t* value) {
    RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t)));
  }

  HKEY key_ = nullptr;
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
  std::vector<int> oldIndices_;
  std::vector<COLORREF> oldColours_;
};

struct Region {
  const char* name;
  HWND control;
  int inset;  // past borders and frames, which contrast whatever the text does
  // The background the layout fixes, or none where the scheme's is due.
  std::optional<COLORREF> background;
};

std::string Hex(COLORREF c) {
  char text[8];
  snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Each region's text stands out: waited for, since painting takes a moment,
// and then told as it reads.
void ExpectReadable(const std::vector<Region>& regions) {
  for (const Region& r : regions) {
    SCOPED_TRACE(r.name);
    Legibility seen;
    const auto readable = [&] {
      seen = Read(Capture(ClientOnScreen(r.control, r.inset)));
      return seen.inkPixels >= 12 && (!r.background || seen.background == *r.background);
    };
    // Counted from the start, so a tick count about to wrap (49.7 days up)
    // waits as long as any other.
    const DWORD start = GetTickCount();
    while (!readable() && GetTickCount() - start < 5000) Sleep(50);
    EXPECT_GE(seen.inkPixels, 12) << "no text stands out from background " << Hex(seen.background)
                                  << " (best contrast " << seen.bestContrast << ")";
    EXPECT_GE(seen.bestContrast, 7.0);
    if (r.background) {
      EXPECT_EQ(Hex(seen.background), Hex(*r.background));
    }
  }
}

TEST(DarkScheme, EveryTextReadsOnWhatItIsDrawnOn) {
  // On Windows this would repaint the user's own desktop while it runs.
  if (!UnderWine()) GTEST_SKIP() << "needs Wine: it changes the colours of every window shown";
  SchemeInForce scheme;
  // The reference file is missing, so the first tick stops with a line.
  FixtureFolder files(1000, 200);
  Remove(files.Reference());
  Vardigo app;
  app.Choose(files.Program());
  app.WaitForText(form1::Location, files.Folder());
  ASSERT_TRUE(SetForegroundWindow(app.Main()));

  constexpr COLORREF kWhite = RGB(255, 255, 255);
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  ExpectReadable({
      {"Location", app.Control(form1::Location), 2, std::nullopt},
      {"Change Location", app.Control(form1::Command4), 3, std::nullopt},
      {"Interval to Scan (seconds):", app.Control(form1::Label1), 0, kWhite},
      {"interval box", app.Control(form1::scaninterval), 2, std::nullopt},
      {"Disclaimer", app.Control(form1::Label2), 0, kWhite},
      {"Start Checking!", app.Control(form1::Command2), 3, std::nullopt},
      {"List of Events", app.Control(form1::Command3), 3, std::nullopt},
      {"Minimize into the System Tray", app.Control(form1::Command1), 3, std::nullopt},
  });

  app.SetText(form1::scaninterval, L"1");
  app.Click(form1::Command2);
  app.AnswerBox(text::kDeletionTitle);
  app.AnswerBox(text::kStoppedTitle);
  WaitUntil([&] { return IsVisible(app.Events()) && app.EventLines().size() == 1; }, kWindowWait,
            L"the event list with the deletion's line");
  ASSERT_TRUE(SetForegroundWindow(app.Events()));
  // The event list fixes no colours: the scheme's window colour throughout.
  ExpectReadable({
      {"event list heading", app.EventsControl(form2::Label1), 0, kBlack},
      {"event list lines", app.EventsControl(form2::List), 2, kBlack},
      {"Clear Events Listing", app.EventsControl(form2::Command2), 4, std::nullopt},
      {"Close", app.EventsControl(form2::Command1), 4, std::nullopt},
  });
}

}  // namespace
}  // namespace e2e
