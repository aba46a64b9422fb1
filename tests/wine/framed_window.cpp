// A plain top-level window titled as asked, for the window manager's check
// (managed.sh): shown, it says so on stdout and stays until stdin ends.
//   framed_window TITLE
#include <windows.h>

#include <cstdio>

namespace {

DWORD WINAPI QuitAtEndOfInput(void* thread) {
  char buffer[64];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read) {
  }
  PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(thread)), WM_QUIT, 0, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: framed_window TITLE\n");
    return 2;
  }
  wchar_t title[256] = {};
  MultiByteToWideChar(CP_ACP, 0, argv[1], -1, title, 256);
  HWND window = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before the post
  const auto self = reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId()));
  CloseHandle(CreateThread(nullptr, 0, &QuitAtEndOfInput, self, 0, nullptr));
  std::printf("shown\n");
  std::fflush(stdout);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
