#include "platform/win32/dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/chooser_filter.h"
#include "platform/win32/front.h"
#include "platform/win32/text.h"

namespace vardigo::win32 {

static_assert(static_cast<UINT>(platform::BoxStyle::Plain) == MB_OK);
static_assert(static_cast<UINT>(platform::BoxStyle::Error) == MB_ICONERROR);
static_assert(static_cast<UINT>(platform::BoxStyle::Warning) == MB_ICONWARNING);
static_assert(static_cast<UINT>(platform::BoxStyle::Information) == MB_ICONINFORMATION);
static_assert(platform::kBoxTaskModal == MB_TASKMODAL);
static_assert(platform::kBoxSetForeground == MB_SETFOREGROUND);
static_assert(platform::kBoxTopmost == MB_TOPMOST);

bool Win32MessageBoxes::Show(std::string_view text, platform::BoxStyle style,
                             std::string_view title, platform::Handle owner) {
  const std::wstring caption = Widen(platform::BoxTitle(title));
  const HWND window = owner ? reinterpret_cast<HWND>(owner)
                            : BoxOwner(reinterpret_cast<HWND>(main_.WindowHandle()));
  const BoxInFront front(window);
  return MessageBoxW(window, Widen(text).c_str(), caption.c_str(), platform::BoxFlags(style)) != 0;
}

Win32FileChooser::Win32FileChooser(const platform::ChooserSettings& settings,
                                   const platform::MainWindow& owner)
    : title_(Widen(settings.title)),
      filter_(Widen(platform::ChooserFilterList(settings.filter))),
      initialDir_(Widen(settings.initialDir)),
      fileName_(settings.fileName),
      owner_(owner) {}

platform::ChooserResult Win32FileChooser::Show() {
  std::vector<wchar_t> buffer(32768, L'\0');
  const std::wstring current = Widen(fileName_);
  current.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = reinterpret_cast<HWND>(owner_.WindowHandle());
  ofn.lpstrFilter = filter_.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir_.c_str();
  ofn.lpstrTitle = title_.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (GetOpenFileNameW(&ofn)) {
    fileName_ = Narrow(buffer.data());
    return platform::ChooserResult::Ok;
  }
  return CommDlgExtendedError() == 0 ? platform::ChooserResult::Cancelled
                                     : platform::ChooserResult::Failed;
}

}  // namespace vardigo::win32
