#pragma once

namespace vardigo::ui {

// Raises a flag for the life of a scope, and lowers it on every way out.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

}  // namespace vardigo::ui
