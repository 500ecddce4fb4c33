#pragma once

// The desktop services the client asks of the system: how long the user has
// left keyboard and mouse alone, the high-contrast setting, showing a file in
// the file manager and opening a file with its program. On Windows these are
// GetLastInputInfo, SPI_GETHIGHCONTRAST, "explorer /select," and the shell's
// "open" verb; here a stand-in answers (tests put in a recording one).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Whole seconds since the last input event; nothing when the system does not tell.
  virtual std::optional<std::uint32_t> idle_seconds() = 0;
  virtual bool high_contrast() = 0;
  // Opens a file-manager window on the file's folder with the file selected; not waited for.
  virtual void reveal_file(const std::filesystem::path& file) = 0;
  // Opens the file with the program the system gives its kind; not waited for.
  virtual void open_file(const std::filesystem::path& file) = 0;
};

// The process-wide desktop: the stand-in until a test replaces it.
Desktop& desktop();
// Replaces the desktop; the previous one is handed back (tests restore it).
std::unique_ptr<Desktop> set_desktop(std::unique_ptr<Desktop> desktop);

// Whole seconds between two millisecond tick counts of a 32-bit counter that
// may have wrapped between them.
std::uint32_t idle_seconds_between(std::uint32_t now_tick, std::uint32_t last_input_tick);

}  // namespace platform
