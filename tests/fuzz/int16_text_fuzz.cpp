// libFuzzer target: ParseInt16 must agree with the model on every input, and
// neither may trip a sanitizer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "int16_model.h"
#include "engine/int16_text.h"

namespace {

using vardigo::engine::ParseInt16;
using vardigo::fuzz::ModelInt16;

// Quotes arbitrary bytes so a failing input can be read back exactly. The loop variable is
// unsigned so that byte 0xff prints as \xff; a signed char would widen to a negative int and print
// ffffffff.
void PrintText(std::string_view text) {
  std::fputc('"', stderr);
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      std::fprintf(stderr, "\\%c", c);
    } else if (c >= 0x20 && c < 0x7f) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  // Counts raw bytes, not printed characters: a tab followed by 5 shows as "\x095" (2 bytes).
  std::fprintf(stderr, "\" (%zu bytes)", text.size());
}

void PrintResult(const char* who, std::optional<std::int16_t> value) {
  if (value) {
    std::fprintf(stderr, "  %s: %d\n", who, *value);
  } else {
    std::fprintf(stderr, "  %s: fails\n", who);
  }
}

// The model is only worth trusting where it matches the documented examples.
struct Case {
  std::string_view text;
  std::optional<std::int16_t> value;
};
// Ties go to the even neighbour, which also decides the limits: 32767.5 would become 32768 and
// fails, while -32768.5 becomes -32768 and fits. The rows with twenty decimals catch a reading
// through double, which would see 2.5 and give 2 instead of 3.
constexpr Case kDocumented[] = {
    {"7", 7},
    {"-3", -3},
    {"+12", 12},
    {" \t10\t ", 10},
    {"2.5", 2},
    {"3.5", 4},
    {"-2.5", -2},
    {"-3.5", -4},
    {"2.50000000000000000001", 3},
    {"2.49999999999999999999", 2},
    {".5", 0},
    {".51", 1},
    {"5.", 5},
    {"-0", 0},
    {"000000000000000000000032767.000", 32767},
    {"32767", 32767},
    {"32767.5", std::nullopt},
    {"32768", std::nullopt},
    {"-32768", -32768},
    {"-32768.5", -32768},
    {"-32768.5000001", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {" \t ", std::nullopt},
    {".", std::nullopt},
    {"+", std::nullopt},
    {"-.", std::nullopt},
    {"1,000", std::nullopt},
    {"2,5", std::nullopt},
    {"$5", std::nullopt},
    {"5$", std::nullopt},
    {"0x10", std::nullopt},
    {"1e3", std::nullopt},
    {"1 0", std::nullopt},
    {"- 5", std::nullopt},
    {"+-5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"\n5", std::nullopt},
};

}  // namespace

// libFuzzer calls this once before the first input. Every row is tried before the abort, so one
// run shows all the wrong ones.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bool ok = true;
  for (const Case& c : kDocumented) {
    const auto got = ModelInt16(c.text);
    if (got != c.value) {
      std::fprintf(stderr, "model is wrong on ");
      PrintText(c.text);
      std::fputc('\n', stderr);
      PrintResult("model", got);
      PrintResult("documented", c.value);
      ok = false;
    }
  }
  if (!ok) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view neither copies nor terminates the bytes, so a read past size is out of bounds.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseInt16(text);
  const auto modelled = ModelInt16(text);
  // Two empty optionals are equal, but empty differs from 0, so refusing "0" counts as a
  // disagreement.
  if (parsed != modelled) {
    std::fprintf(stderr, "ParseInt16 disagrees with the model on ");
    PrintText(text);
    std::fputc('\n', stderr);
    PrintResult("ParseInt16", parsed);
    PrintResult("model", modelled);
    // Aborting makes libFuzzer report a crash and keep the input.
    std::abort();
  }
  return 0;
}
