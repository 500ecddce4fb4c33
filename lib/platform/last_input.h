#pragma once

// How long the desktop session has gone without keyboard or mouse input, the
// way Windows answers it from its last-input information. On X11 the
// screensaver extension of the display in $DISPLAY answers; elsewhere (no
// display, Wayland without X, no extension) the answer is "unknown", and the
// caller decides what that means. Tests put in a stand-in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class LastInput {
 public:
  virtual ~LastInput() = default;
  // Milliseconds since the session's last input; nothing when the desktop does not tell.
  virtual std::optional<std::uint64_t> idle_milliseconds() = 0;
};

// The process's reader: the X screensaver extension until a test replaces it.
LastInput& last_input();
// Replaces the reader (none: the desktop's again); the previous one is handed back.
std::unique_ptr<LastInput> set_last_input(std::unique_ptr<LastInput> reader);

// A reader of one X display (none: $DISPLAY), connected on first use and kept.
std::unique_ptr<LastInput> x_last_input(std::optional<std::string> display = std::nullopt);

// A stand-in that answers what the test set.
class FixedLastInput final : public LastInput {
 public:
  explicit FixedLastInput(std::optional<std::uint64_t> idle) : idle(idle) {}
  std::optional<std::uint64_t> idle_milliseconds() override { return idle; }
  std::optional<std::uint64_t> idle;
};

}  // namespace platform
