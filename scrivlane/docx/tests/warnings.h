#pragma once
// Collects the readers' warnings while a test runs.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "scrivlane/docx/error.h"

namespace scrivlane_docx::testing {

class Warnings {
 public:
  Warnings() {
    std::lock_guard lock(mutex());
    seen().clear();
    set_warning_observer([](std::string_view, std::string_view text) {
      std::lock_guard lock(mutex());
      seen().emplace_back(text);
    });
  }
  ~Warnings() { set_warning_observer(nullptr); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex());
    return std::exchange(seen(), {});
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& seen() {
    static std::vector<std::string> s;
    return s;
  }
};

}  // namespace scrivlane_docx::testing
