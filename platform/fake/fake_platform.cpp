#include "platform/fake/fake_platform.h"

namespace vardigo::fake {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDays1601To1970 = 134774;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

const char* StyleName(platform::BoxStyle style) {
  switch (style) {
    case platform::BoxStyle::Plain:
      return "plain";
    case platform::BoxStyle::Error:
      return "error";
    case platform::BoxStyle::Warning:
      return "warning";
    case platform::BoxStyle::Information:
      return "information";
  }
  return "?";
}

}  // namespace

platform::FileTime MakeFileTime(int year, int month, int day, int hour, int minute, int second,
                                int millisecond) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kDays1601To1970;
  const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  const auto ticks = static_cast<std::uint64_t>(seconds * kTicksPerSecond + millisecond * 10'000LL);
  return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
}

platform::Entry FakeFileSystem::Lookup(std::string_view path, std::uint32_t mask) {
  ++lookups;
  if (onLookup) onLookup(path);
  platform::Entry entry;
  if (const auto failing = failing_.find(path); failing != failing_.end()) {
    entry.status = platform::EntryStatus::Failed;
    entry.error = failing->second;
    return entry;
  }
  const auto it = entries_.find(path);
  if (it == entries_.end() || !platform::MatchesMask(it->second.dwFileAttributes, mask)) {
    return entry;
  }
  entry.status = platform::EntryStatus::Found;
  entry.data = it->second;
  return entry;
}

platform::SystemTime FakeFileSystem::ToSystemTime(const platform::FileTime& time) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  if (ticks > 0x7FFFFFFFFFFFFFFFULL) return {};
  const auto seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond);
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(seconds / 86400 - kDays1601To1970, year, month, day);
  const std::int64_t inDay = seconds % 86400;
  platform::SystemTime t;
  t.wYear = static_cast<std::uint16_t>(year);
  t.wMonth = static_cast<std::uint16_t>(month);
  t.wDay = static_cast<std::uint16_t>(day);
  t.wHour = static_cast<std::uint16_t>(inDay / 3600);
  t.wMinute = static_cast<std::uint16_t>(inDay / 60 % 60);
  t.wSecond = static_cast<std::uint16_t>(inDay % 60);
  return t;
}

bool FakeBoxes::Show(std::string_view text, platform::BoxStyle style, std::string_view title) {
  if (!failOn.empty() && text == failOn) {
    journal_.Add("box failed " + std::string(text));
    return false;
  }
  Box box{std::string(text), style, std::string(platform::BoxTitle(title))};
  journal_.Add(std::string("box ") + StyleName(style) + " [" + box.title + "] " + box.text);
  shown.push_back(box);
  if (whileOpen) whileOpen(box);
  return true;
}

platform::ChooserResult FakeChooser::Show() {
  journal_.Add("chooser.show " + fileName_);
  if (whileOpen) whileOpen();
  if (answers_.empty()) return platform::ChooserResult::Cancelled;
  auto [result, name] = answers_.front();
  answers_.pop_front();
  if (result == platform::ChooserResult::Ok) fileName_ = name;
  return result;
}

void FakeTimer::Arm(std::uint32_t period) {
  armed = true;
  periodMs = period;
  ++arms;
  journal_.Add("timer.arm " + std::to_string(period));
}

void FakeTimer::Disarm() {
  if (armed) journal_.Add("timer.disarm");
  armed = false;
}

bool FakeTray::Notify(platform::TrayMessage message, const platform::NotifyIconData& data) {
  calls.emplace_back(message, data);
  iconPresent = message == platform::TrayMessage::Add;
  journal_.Add(message == platform::TrayMessage::Add ? "tray.add" : "tray.delete");
  return true;
}

FakeMainWindow::FakeMainWindow(Journal& journal, const platform::FormSpec& spec,
                               std::map<int, std::string> names)
    : journal_(journal), names_(std::move(names)) {
  for (const auto& control : spec.controls) texts_[control.id] = std::string(control.text);
}

void FakeMainWindow::Show() {
  visible = true;
  journal_.Add("window.show");
}

void FakeMainWindow::Hide() {
  visible = false;
  journal_.Add("window.hide");
}

void FakeMainWindow::SetState(platform::WindowState state) {
  journal_.Add(state == platform::WindowState::Minimized ? "window.minimize" : "window.normal");
  // As on Windows: a state the window already has is no resize.
  if (state == state_) return;
  state_ = state;
  if (events_) events_->OnResize();
}

void FakeMainWindow::SetText(int control, std::string_view text) {
  texts_.at(control) = std::string(text);
  const auto name = names_.find(control);
  journal_.Add("text " + (name == names_.end() ? std::to_string(control) : name->second) +
               " := " + std::string(text));
}

void FakeListWindow::Load() {
  loaded = true;
  visible = false;
  items.clear();
  ++loads;
  journal_.Add("list.load");
}

void FakeListWindow::Unload() {
  loaded = false;
  visible = false;
  items.clear();
  journal_.Add("list.unload");
}

void FakeListWindow::SetVisible(bool v) {
  visible = v;
  journal_.Add(v ? "list.show" : "list.hide");
}

void FakeListWindow::Append(std::string_view item) {
  items.emplace_back(item);
  journal_.Add("list.append " + std::string(item));
}

void FakeListWindow::Clear() {
  items.clear();
  journal_.Add("list.clear");
}

double FakeRandom::Next() {
  if (!values.empty()) {
    const double v = values.front();
    values.pop_front();
    return v;
  }
  walk_ = (walk_ + 1) % 97;
  return static_cast<double>(walk_) / 97.0;
}

void FakeProcess::End() {
  journal_.Add("process.end");
  throw ProcessEnded{};
}

}  // namespace vardigo::fake
