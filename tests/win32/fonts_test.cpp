// The prefix has the fonts Wine draws with: Marlett for the caption buttons
// (without it the event list's close box shows a wrong glyph) and Tahoma,
// which Wine puts in place of the dialogs' MS Shell Dlg.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The face GDI gives for a request of `face`.
std::wstring FaceFor(const wchar_t* face) {
  HDC dc = GetDC(nullptr);
  HFONT font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t got[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, got);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return got;
}

// Under Wine the faces come with the prefix: one that was never given Wine's
// own fonts has nothing this could hold, and says so. The tree's prefixes
// have them linked (wine-run.sh says so), so there a missing face fails.
std::wstring WineFacesMissing() {
  if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") ||
      GetEnvironmentVariableW(L"VARDIGO_WINE_FONTS_LINKED", nullptr, 0) != 0) {
    return {};
  }
  std::wstring missing;
  for (const wchar_t* face : {L"Marlett", L"Tahoma"}) {
    if (FaceFor(face) != face) missing += (missing.empty() ? L"" : L", ") + std::wstring(face);
  }
  return missing;
}

TEST(Fonts, CaptionButtonsAndDialogsGetTheFacesWineDrawsThemWith) {
  if (const std::wstring missing = WineFacesMissing(); !missing.empty()) {
    GTEST_SKIP() << "this Wine prefix lacks Wine's own fonts (" << missing
                 << "), which Windows always has; link them into it "
                 << "(scripts/wine-fonts.sh link PREFIX) and run the kit again to test them";
  }
  struct Case {
    const wchar_t* asked;
    const wchar_t* given;
  };
  for (const Case c : {Case{L"Marlett", L"Marlett"}, Case{L"Tahoma", L"Tahoma"},
                       Case{L"MS Shell Dlg 2", L"MS Shell Dlg 2"}}) {
    // GDI names the face asked for when it has it or a substitute for it,
    // and whatever it fell back to otherwise.
    EXPECT_EQ(FaceFor(c.asked), c.given) << "no font for " << testing::PrintToString(c.asked);
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_EQ(FaceFor(metrics.lfSmCaptionFont.lfFaceName), metrics.lfSmCaptionFont.lfFaceName)
      << "the tool window's caption falls back to another face";
}

}  // namespace
