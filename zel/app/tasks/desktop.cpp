#include "zel/app/tasks/desktop.h"

#include <cmath>

#include "lib/platform/last_input.h"
#include "lib/ui/system.h"

namespace zel_app::tasks {

namespace {

class Framework final : public Desktop {
 public:
  std::optional<std::uint32_t> idle_seconds(const ::ui::App& app) override {
    // The desktop session's last input first; where the desktop does not tell, the last input the
    // client's own windows saw.
    if (const auto idle = platform::last_input().idle_milliseconds())
      return static_cast<std::uint32_t>(std::min<std::uint64_t>(*idle / 1000, 4294967295u));
    const double seconds = ::ui::user_idle_seconds(app);
    if (!(seconds >= 0))
      return std::nullopt;
    return static_cast<std::uint32_t>(std::min(std::floor(seconds), 4294967295.0));
  }
  bool high_contrast() override { return ::ui::high_contrast(); }
  void reveal_file(const std::filesystem::path& file) override { (void)::ui::reveal_path(file.string()); }
  void open_file(const std::filesystem::path& file) override { (void)::ui::open_path(file.string()); }
};

std::unique_ptr<Desktop>& current() {
  static std::unique_ptr<Desktop> desktop = std::make_unique<Framework>();
  return desktop;
}

}  // namespace

Desktop& desktop() {
  return *current();
}

std::unique_ptr<Desktop> set_desktop(std::unique_ptr<Desktop> desktop) {
  if (!desktop)
    desktop = std::make_unique<Framework>();
  std::swap(current(), desktop);
  return desktop;
}

}  // namespace zel_app::tasks
