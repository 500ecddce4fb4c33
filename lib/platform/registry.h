#pragma once

// Registry values the client reads (HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER
// paths written as "HKLM\\SOFTWARE\\..."). Linux has no registry: the stand-in
// holds the values a Windows machine of the client's target release has, and
// tests change them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

inline constexpr std::string_view kWindowsVersionKey =
    "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

using RegistryValue = std::variant<std::uint32_t, std::string>;

// A DWORD value; nothing when missing or of another type.
std::optional<std::uint32_t> registry_dword(std::string_view key, std::string_view name);
// A string value; nothing when missing or of another type.
std::optional<std::string> registry_string(std::string_view key, std::string_view name);

// Sets (or with nothing, removes) a value of the stand-in.
void set_registry_value(std::string_view key, std::string_view name, std::optional<RegistryValue> value);

}  // namespace platform
