#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The thirteen fonts compiled into the program.
namespace scrivlane_fonts::fontdb {

struct BuiltinFont {
  std::span<const std::uint8_t> data;
  // Where the carried file stands in for a face that Debian does not package, the names the
  // face answers to in its place (family, style, legacy family); nothing for the real face.
  std::optional<std::string_view> family;
  std::string_view style;
  std::string_view legacy_family;
};

std::span<const BuiltinFont> builtin_fonts();

}  // namespace scrivlane_fonts::fontdb
