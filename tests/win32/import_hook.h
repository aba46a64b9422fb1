#pragma once
// Points this program's import of one function at a stand-in while it lives:
// the Win32 layer linked into a test program calls Windows through the
// program's own import table, so a test can see or refuse a call that Wine
// always makes succeed, and the product stays as it is.
#include <windows.h>

namespace vardigo::test {

class ImportHook {
  using Slot = decltype(IMAGE_THUNK_DATA{}.u1.Function);

 public:
  // `dll` as the import table names it ("shell32.dll"), any case.
  ImportHook(const char* dll, const char* function, const void* standIn) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* from = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         from->Name; ++from) {
      if (lstrcmpiA(reinterpret_cast<const char*>(base + from->Name), dll) != 0) continue;
      auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->OriginalFirstThunk);
      auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
      for (; name->u1.AddressOfData; ++name, ++slot) {
        if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
        if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) == 0) {
          slot_ = &slot->u1.Function;
        }
      }
    }
    if (!slot_) return;
    real_ = *slot_;
    Store(reinterpret_cast<Slot>(standIn));
  }
  ~ImportHook() {
    if (slot_) Store(real_);
  }
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  bool Hooked() const { return slot_ != nullptr; }
  // The function the slot held before.
  template <typename Fn>
  Fn Real() const {
    return reinterpret_cast<Fn>(real_);
  }

 private:
  void Store(Slot value) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = value;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }
  Slot* slot_ = nullptr;
  Slot real_ = 0;
};

}  // namespace vardigo::test
