#include "core/client/identification.h"

#include "lib/platform/registry.h"

namespace core_client {

std::optional<std::uint32_t> read_registry_dword(std::string_view name) {
  return platform::registry_dword(platform::kWindowsVersionKey, name);
}

std::string describe_windows_version() {
  const auto major = read_registry_dword("CurrentMajorVersionNumber").value_or(10);
  const auto minor = read_registry_dword("CurrentMinorVersionNumber").value_or(0);
  auto build = platform::registry_string(platform::kWindowsVersionKey, "CurrentBuildNumber").value_or("");
  // The value is read into 128 UTF-16 units and ends at the first NUL.
  if (const auto nul = build.find('\0'); nul != std::string::npos)
    build.resize(nul);
  std::string text = "windows " + std::to_string(major) + "." + std::to_string(minor) + "." + build;
  if (const auto revision = read_registry_dword("UBR"))
    text += "." + std::to_string(*revision);
  return text;
}

std::string header_token(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (kept.size() == 64)
      break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
        c == '.' || c == '_')
      kept += c;
  }
  return kept;
}

std::string client_label(const BuildInfo& build) {
  std::string windows;
  for (const char c : describe_windows_version()) {
    if (windows.size() == 100)
      break;
    if (c == ' ' || (c >= 33 && c <= 126 && c != '(' && c != ')' && c != '\\'))
      windows += c;
  }
  return header_token(build.name) + "/" + header_token(build.version) + " (" + windows + ")";
}

const std::string& process_client_label(const BuildInfo& build) {
  static const std::string label = client_label(build);
  return label;
}

std::string version_label(const BuildInfo& build) {
  std::string date = build.build;
  if (date.size() > 10 && (static_cast<unsigned char>(date[10]) & 0xC0) != 0x80)
    date.resize(10);
  std::string parts = build.commit;
  if (!date.empty())
    parts += parts.empty() ? date : ", " + date;
  if (parts.empty())
    return build.version;
  return build.version + " (" + parts + ")";
}

}  // namespace core_client
