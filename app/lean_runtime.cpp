// The few C++ runtime pieces Vardigo.exe needs, in place of the static
// library's own, each of which drags in far more than it does: its operator
// new throws, and so links the unwinder; its throw helpers build
// std::logic_error and friends; its terminate handler prints a demangled
// name through printf. Any one of them left to the library brings back tens
// of kilobytes (scripts/exe-size.sh).
//
// The product is built without exceptions and runs on one thread, so a
// failure here can only end the process, as an uncaught exception would.
// The test programs do not link this file: they keep the library's own.
#include <cstdlib>
#include <new>
#include <string>

void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  std::abort();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace __gnu_cxx {
// Nothing links std::terminate today. Should something bring it back, this
// keeps out the library's handler, which prints to a stderr nobody reads.
void __verbose_terminate_handler() { std::abort(); }  // NOLINT(bugprone-reserved-identifier)
}  // namespace __gnu_cxx

// What the library's inline code calls where it would throw: every one that
// libstdc++'s functexcept.o defines (the configure compares this list with
// the toolchain's library and stops when they differ). One left out would
// pull in that whole object and clash with these.
namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_bad_exception() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }
}  // namespace std

// From GCC 13 on, libstdc++ keeps basic_string's in-place replace out of line
// even in C++20 (an extern template), so any assign, insert, replace or
// prepend reaches the library's string-inst.o, which is built with
// exceptions and brings the personality routine, the unwinder and winpthread
// along. These, built without exceptions, are found first.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 13
template void std::string::_M_replace_cold(char*, size_type, const char*, const size_type,
                                           const size_type);
template void std::wstring::_M_replace_cold(wchar_t*, size_type, const wchar_t*, const size_type,
                                            const size_type);
#endif
