#pragma once

// Unsent crash records, as the telemetry keeps them: files "crash-{}.json" in
// the logs folder. Until the telemetry library takes this over, the engine
// reads them here.

#include <filesystem>
#include <optional>
#include <string>

#include "lib/json/value.h"
#include "zel/model/net/transfer.h"

namespace zel_model::net {

struct BuildDescription {
  std::string name;
  std::string version;
  std::string build;
  std::string built;
};

struct CrashReport {
  json::Value body;
  std::filesystem::path file;
};

// The oldest unsent record as the body of a crash report ({"build": ...,
// "crash": the record}), or nothing when there is none or it does not read.
std::optional<CrashReport> take_crash_report(const NetContext& context, const BuildDescription& build);
// Deletes the record of a report that was sent; a failure to delete is ignored.
void forget_crash_report(const std::filesystem::path& file);

}  // namespace zel_model::net
