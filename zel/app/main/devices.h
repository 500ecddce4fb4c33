#pragma once

// The devices a user picks for calls, kept in "devices.txt" in the app's
// configuration folder: one key=value pair a line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel_app::main {

// The camera's background effect.
struct Background {
  enum class Kind : std::uint8_t { None, Blur, Colour } kind = Kind::None;
  bool portrait = false;    // a blur that keeps the person sharp
  std::uint8_t colour = 0;  // 0 to 2
  bool operator==(const Background&) const = default;
};

struct DeviceChoices {
  std::optional<std::string> mic;
  std::optional<std::string> speaker;
  std::optional<std::string> camera;
  Background background;
  bool noise_off = false;
  bool operator==(const DeviceChoices&) const = default;
};

// "blur", "blur-standard", "blur-portrait", "colour-0" to "colour-2"; anything else is none.
Background parse_background(std::string_view text);
std::string background_text(const Background& background);

// The file's text and back; reading never fails, a malformed line keeps that member's default.
DeviceChoices parse_devices(std::string_view text);
std::string devices_text(const DeviceChoices& choices);

// The labels a device list offers: "Default" (with the default device's name when
// known), then each device in order.
std::vector<std::string> device_choices(const std::optional<std::string>& default_device,
                                        const std::vector<std::string>& devices);

std::filesystem::path devices_file_path();
// The defaults when the file is missing or unreadable.
DeviceChoices read_devices();
// Written whole; a failure leaves the choices where the caller keeps them.
void write_devices(const DeviceChoices& choices);

}  // namespace zel_app::main
