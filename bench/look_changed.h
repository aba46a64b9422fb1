#pragma once
// The reference's tick, file by file: one FindFirstFileW and its FindClose,
// the entry compared with the one before (size, both times to the second,
// attributes). bench/reference.cpp ticks with it, and
// bench/tick_instructions.cpp counts it beside Vardigo's tick.
#include <windows.h>

namespace bench {

struct Entry {
  bool known = false;
  bool present = false;
  DWORD attributes = 0;
  ULONGLONG size = 0, creationSecond = 0, writeSecond = 0;
};

inline ULONGLONG Seconds(const FILETIME& t) {
  return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000000;
}

// True when the entry differs from the one before; the first look only
// takes it.
inline bool LookChanged(const wchar_t* path, Entry& last) {
  WIN32_FIND_DATAW found;
  Entry now;
  HANDLE search = FindFirstFileW(path, &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    now.present = true;
    now.attributes = found.dwFileAttributes;
    now.size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    now.creationSecond = Seconds(found.ftCreationTime);
    now.writeSecond = Seconds(found.ftLastWriteTime);
  }
  const bool changed =
      last.known &&
      (now.present != last.present || now.attributes != last.attributes || now.size != last.size ||
       now.creationSecond != last.creationSecond || now.writeSecond != last.writeSecond);
  // Field by field: a copy of the whole entry makes a longer tick.
  last.known = true;
  last.present = now.present;
  last.attributes = now.attributes;
  last.size = now.size;
  last.creationSecond = now.creationSecond;
  last.writeSecond = now.writeSecond;
  return changed;
}

}  // namespace bench
