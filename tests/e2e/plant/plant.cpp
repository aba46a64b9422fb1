// A DLL planted beside a program under a system DLL's name (version.dll,
// uxtheme.dll). Once loaded, it leaves a file named after itself in the folder
// that VARDIGO_PLANT_MARKERS names, holding the path of the program that
// loaded it, and does nothing else.
#include <windows.h>

namespace {

const wchar_t* BaseName(const wchar_t* path) {
  const wchar_t* base = path;
  for (const wchar_t* c = path; *c; ++c) {
    if (*c == L'\\' || *c == L'/') base = c + 1;
  }
  return base;
}

void LeaveMarker(HINSTANCE self) {
  wchar_t marker[MAX_PATH * 2] = {};
  const DWORD folder = GetEnvironmentVariableW(L"VARDIGO_PLANT_MARKERS", marker, MAX_PATH);
  if (folder == 0 || folder >= MAX_PATH) return;
  wchar_t dll[MAX_PATH] = {};
  GetModuleFileNameW(self, dll, MAX_PATH);
  lstrcatW(marker, L"\\");
  lstrcatW(marker, BaseName(dll));
  HANDLE file =
      CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  wchar_t host[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, host, MAX_PATH);
  DWORD written = 0;
  WriteFile(file, host, length * sizeof(wchar_t), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
  return TRUE;
}
