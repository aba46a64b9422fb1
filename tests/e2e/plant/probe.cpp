// A program without Vardigo's guard: it loads version.dll and uxtheme.dll by
// name in the order Windows searches by default, which starts beside the
// .exe. Started where Vardigo is, it shows the planted DLLs would be taken.
// Exits 0 when both loaded.
#include <windows.h>

int main() {
  const bool version = LoadLibraryW(L"version.dll") != nullptr;
  const bool uxtheme = LoadLibraryW(L"uxtheme.dll") != nullptr;
  return version && uxtheme ? 0 : 1;
}
