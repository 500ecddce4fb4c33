#include "zel/model/net/crash_reports.h"

#include <algorithm>
#include <vector>

#include "core/client/json_text.h"
#include "lib/base/file.h"
#include "lib/platform/paths.h"

namespace zel_model::net {

std::optional<CrashReport> take_crash_report(const NetContext& context, const BuildDescription& build) {
  std::filesystem::path folder = context.logs;
  if (folder.empty()) {
    auto local = platform::local_app_data();
    if (!local) return std::nullopt;
    folder = *local / "zel" / "logs";
  }
  std::error_code ec;
  std::vector<std::filesystem::path> records;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (name.starts_with("crash-") && name.ends_with(".json")) records.push_back(it->path());
  }
  std::sort(records.begin(), records.end());
  for (const auto& file : records) {
    auto text = base::read_file(file);
    if (!text) continue;
    auto record = core_client::parse_value(*text);
    if (!record) continue;
    json::Value body = json::Value::object();
    json::Value& about = body["build"];
    about["name"] = build.name;
    about["version"] = build.version;
    about["build"] = build.build;
    about["built"] = build.built;
    body["crash"] = std::move(*record);
    return CrashReport{std::move(body), file};
  }
  return std::nullopt;
}

void forget_crash_report(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace zel_model::net
