#pragma once

// What the client asks of the desktop: how long the user has left it alone,
// the high-contrast setting, showing a file in the file manager and opening a
// file with its program. The UI framework answers; tests put in a recording
// desktop.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "lib/ui/app.h"

namespace zel_app::tasks {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Whole seconds since the user's last input; nothing when the system does not tell.
  virtual std::optional<std::uint32_t> idle_seconds(const ::ui::App& app) = 0;
  virtual bool high_contrast() = 0;
  // Not waited for; a failure is ignored.
  virtual void reveal_file(const std::filesystem::path& file) = 0;
  virtual void open_file(const std::filesystem::path& file) = 0;
};

// The process's desktop: the UI framework's until a test replaces it.
Desktop& desktop();
// Replaces the desktop (none: the framework's again); the previous one is handed back.
std::unique_ptr<Desktop> set_desktop(std::unique_ptr<Desktop> desktop);

}  // namespace zel_app::tasks
