#include "core/telemetry/reports.h"

#include <algorithm>

#include "core/identity/crypto.h"
#include "core/telemetry/crash.h"
#include "core/telemetry/journal.h"
#include "core/telemetry/redact.h"
#include "lib/base/file.h"
#include "lib/json/json.h"

namespace core_telemetry {
namespace {

constexpr std::string_view kTimeKey = "\"time\":\"";

std::string string_or_empty(const json::Value& record, std::string_view key) {
  const auto* value = record.find(key);
  const auto* text = value ? value->as_string() : nullptr;
  return text ? *text : std::string();
}

// The 19 characters of a line's "time", or nothing.
std::optional<std::string_view> line_time(std::string_view line) {
  const auto at = line.find(kTimeKey);
  if (at == std::string_view::npos)
    return std::nullopt;
  return line.substr(at + kTimeKey.size(), 19);
}

std::string trim(std::string_view text) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

void CrashReport::remove() const {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

std::optional<CrashReport> take_crash_report(const BuildInfo& build) {
  const auto folder = crash_folder();
  if (!folder)
    return std::nullopt;
  return take_crash_report_from(*folder, build);
}

std::optional<CrashReport> take_crash_report_from(const std::filesystem::path& folder,
                                                  const BuildInfo& build) {
  struct Found {
    std::int64_t at;
    std::filesystem::path path;
    json::Value record;
  };
  std::vector<Found> records;
  for (const auto& [number, path] : list_numbered_files(folder, "crash-", ".json")) {
    auto text = base::read_file(path);
    if (!text)
      continue;
    auto record = json::parse(*text);
    if (!record)
      continue;
    const auto* at = record->find("at");
    const auto seconds = at && at->is_integer() ? at->as_i64() : std::nullopt;
    records.push_back({seconds.value_or(0), path, std::move(*record)});
  }
  if (records.empty())
    return std::nullopt;
  std::stable_sort(records.begin(), records.end(),
                   [](const Found& a, const Found& b) { return a.at < b.at; });
  const Found& found = records.front();
  // Far outside the calendar's range the report is placed now.
  const std::int64_t crash_at =
      found.at < -62135596800 || found.at > 253402300799 ? unix_seconds(system_now()) : found.at;
  const std::string crash_text = seconds_text(crash_at);
  std::vector<std::string> kept;
  for (auto& line : journal_since(folder, build.name, seconds_text(crash_at - 600))) {
    const auto time = line_time(line);
    if (time && *time <= crash_text)
      kept.push_back(std::move(line));
  }
  json::Value::Object body;
  const auto* kind = found.record.find("kind");
  body.emplace_back("kind", json::Value(kind && kind->is_string() ? *kind->as_string() : std::string()));
  body.emplace_back("version", json::Value(build.version));
  body.emplace_back("commit", json::Value(build.commit));
  body.emplace_back("os", json::Value(core_client::describe_windows_version()));
  body.emplace_back("screen", json::Value(string_or_empty(found.record, "screen")));
  body.emplace_back("message", json::Value(redact_text(string_or_empty(found.record, "message"))));
  body.emplace_back("location", json::Value(string_or_empty(found.record, "location")));
  body.emplace_back("backtrace", json::Value(redact_text(string_or_empty(found.record, "backtrace"))));
  body.emplace_back("log", json::Value(tail_join(kept, 122880)));
  return CrashReport{found.path, json::Value(std::move(body))};
}

ProblemContext problem_context(const BuildInfo& build,
                               const ReportState& state,
                               std::string_view server,
                               std::string_view screen,
                               const std::filesystem::path& logs,
                               TimePoint now) {
  const auto lines = journal_since(logs, build.name, seconds_text(unix_seconds(now) - 259200));
  std::vector<std::string> calls;
  std::vector<std::string> problems;
  for (const auto& line : lines) {
    auto value = json::parse(line);
    if (!value)
      continue;
    const auto* target = value->find("target");
    if (target && target->is_string() && target->as_string()->find("::call") != std::string::npos)
      calls.push_back(line);
    const auto* level = value->find("level");
    if (level && level->is_string()) {
      std::string lower = *level->as_string();
      for (auto& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (lower == "error" || lower == "warn")
        problems.push_back(line);
    }
  }
  ProblemContext context;
  const std::size_t first = problems.size() > 10 ? problems.size() - 10 : 0;
  for (std::size_t i = first; i < problems.size(); ++i) {
    if (i > first)
      context.errors += '\n';
    context.errors += problems[i];
  }
  context.log = tail_join(lines, 2097152);
  context.call_log = tail_join(calls, 2097152);
  json::Value::Object diagnostics;
  diagnostics.emplace_back("app", json::Value(build.name));
  diagnostics.emplace_back("version", json::Value(build.version));
  diagnostics.emplace_back("commit", json::Value(build.commit));
  diagnostics.emplace_back("core", json::Value("0.1.0"));
  diagnostics.emplace_back("platform", json::Value("windows"));
  diagnostics.emplace_back("os", json::Value(core_client::describe_windows_version()));
  diagnostics.emplace_back("ring", json::Value(state.ring));
  diagnostics.emplace_back("server", json::Value(redact_text(server)));
  diagnostics.emplace_back("connection", json::Value(state.connection));
  diagnostics.emplace_back("signed_in", json::Value(state.signed_in));
  diagnostics.emplace_back("screen", json::Value(redact_text(screen)));
  context.diagnostics = json::Value(std::move(diagnostics));
  return context;
}

json::Value report_body(const BuildInfo& build,
                        bool feedback,
                        std::string_view text,
                        std::string_view server,
                        std::string_view screen,
                        const ProblemContext& context,
                        const std::optional<std::string>& screenshot) {
  json::Value::Object body;
  body.emplace_back("product", json::Value(build.name));
  body.emplace_back("kind", json::Value(feedback ? "feedback" : "problem"));
  body.emplace_back("text", json::Value(redact_text(trim(text))));
  body.emplace_back("version", json::Value(build.version));
  body.emplace_back("commit", json::Value(build.commit));
  body.emplace_back("os", json::Value(core_client::describe_windows_version()));
  body.emplace_back("server", json::Value(server));
  body.emplace_back("screen", json::Value(screen));
  body.emplace_back("diagnostics", context.diagnostics);
  body.emplace_back("errors", json::Value(context.errors));
  body.emplace_back("log", json::Value(context.log));
  body.emplace_back("call_log", json::Value(context.call_log));
  body.emplace_back("screenshot",
                    screenshot ? json::Value(core_identity::base64(*screenshot)) : json::Value(nullptr));
  return json::Value(std::move(body));
}

std::string tail_join(const std::vector<std::string>& lines, std::size_t limit) {
  std::size_t total = 0;
  std::size_t first = lines.size();
  while (first > 0) {
    const std::size_t next = total + lines[first - 1].size() + 1;
    if (next > limit)
      break;
    total = next;
    --first;
  }
  std::string joined;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (i > first)
      joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace core_telemetry
