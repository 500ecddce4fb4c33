#pragma once

// Texts that identify the running client to the service, in reports and in
// the settings page: built from the build constants and the Windows version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core_client {

// The application's build constants: short name, version ("0.1.139"), commit
// (seven hex digits) and build time (RFC 3339, UTC, "Z").
struct BuildInfo {
  std::string name;
  std::string version;
  std::string commit;
  std::string build;
};

// A DWORD of the Windows version key.
std::optional<std::uint32_t> read_registry_dword(std::string_view name);

// "windows {major}.{minor}.{build}" and ".{UBR}" when the update revision is known.
std::string describe_windows_version();

// Only ASCII letters, digits, "+", "-", ".", "_"; at most 64 of them.
std::string header_token(std::string_view text);

// "{name}/{version} ({windows})", safe for an HTTP header (the "x-core-client" value).
std::string client_label(const BuildInfo& build);
// The same, worked out once per process.
const std::string& process_client_label(const BuildInfo& build);

// "{version} ({commit}, {build date})", leaving out what is empty.
std::string version_label(const BuildInfo& build);

}  // namespace core_client
