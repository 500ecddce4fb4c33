#pragma once

// The bodies of crash, problem and feedback reports, built from what telemetry
// stored; the network engine sends them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/identification.h"
#include "core/telemetry/clock.h"
#include "lib/json/value.h"

namespace core_telemetry {

using core_client::BuildInfo;

struct CrashReport {
  std::filesystem::path path;
  json::Value body;
  // Deletes the record once the report is sent; a failure leaves it for the next start.
  void remove() const;
};

// The oldest crash record of this process's logs folder, with the journal of
// the ten minutes before it; nothing before set-up or without a readable record.
std::optional<CrashReport> take_crash_report(const BuildInfo& build);
// The same from a given logs folder.
std::optional<CrashReport> take_crash_report_from(const std::filesystem::path& folder,
                                                  const BuildInfo& build);

struct ReportState {
  std::string ring;
  std::string connection;
  bool signed_in = false;
};

struct ProblemContext {
  std::string errors;
  std::string log;
  std::string call_log;
  json::Value diagnostics;
};

ProblemContext problem_context(const BuildInfo& build,
                               const ReportState& state,
                               std::string_view server,
                               std::string_view screen,
                               const std::filesystem::path& logs,
                               TimePoint now);

json::Value report_body(const BuildInfo& build,
                        bool feedback,
                        std::string_view text,
                        std::string_view server,
                        std::string_view screen,
                        const ProblemContext& context,
                        const std::optional<std::string>& screenshot);

// The newest lines that fit in `limit` bytes (a line feed between each), oldest first.
std::string tail_join(const std::vector<std::string>& lines, std::size_t limit);

}  // namespace core_telemetry
