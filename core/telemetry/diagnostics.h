#pragma once

// The diagnostics bundle for support: a zip of the build record, the journal of
// the last days and chosen settings files, every text redacted.

#include <expected>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/client/identification.h"
#include "core/telemetry/clock.h"

namespace core_telemetry {

struct DiagnosticsRequest {
  std::string name;
  std::filesystem::path logs;
  core_client::BuildInfo build;
  // (entry name, file)
  std::vector<std::pair<std::string, std::filesystem::path>> settings;
  std::filesystem::path output;
  int days = 7;
};

// Writes "{name}-diagnostics-{%Y%m%d-%H%M%S}.zip" into the output folder; the
// bundle appears whole or not at all. The error names the step that failed.
std::expected<std::filesystem::path, std::string> collect_diagnostics(const DiagnosticsRequest& request,
                                                                      TimePoint now = system_now());

}  // namespace core_telemetry
