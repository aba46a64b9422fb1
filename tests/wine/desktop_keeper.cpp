// Stays on the tests' Wine desktop for the whole run. Wine closes a desktop a
// moment after its last program leaves; the next test would then start it
// again, and the desktop process would hold that test's output open. The
// fixture starts this program once and ends it with the prefix.
#include <windows.h>

#include <cstdio>

int main() {
  if (!GetDesktopWindow()) return 1;  // starts the desktop and waits for it
  std::puts("ready");
  std::fflush(stdout);
  Sleep(INFINITE);
}
