#include "core/telemetry/diagnostics.h"

#include <zip.h>

#include <ctime>
#include <deque>
#include <memory>

#include "core/telemetry/journal.h"
#include "core/telemetry/redact.h"
#include "core/telemetry/text.h"
#include "lib/base/file.h"
#include "lib/json/json.h"

namespace core_telemetry {
namespace {

// 1980-01-01 00:00:00 in the DOS form the zip format keeps.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

std::string redacted_lines(std::string_view text) {
  std::string out;
  for (const auto line : split_lines(text)) {
    out += redact_text(line);
    out += '\n';
  }
  return out;
}

class Archive {
 public:
  explicit Archive(zip_t* zip) : zip_(zip) {}
  ~Archive() {
    if (zip_)
      zip_discard(zip_);
  }
  std::expected<void, std::string> add(const std::string& name, std::string content) {
    contents_.push_back(std::move(content));
    const auto& data = contents_.back();
    zip_source_t* source = zip_source_buffer(zip_, data.data(), data.size(), 0);
    if (!source)
      return std::unexpected(error());
    const auto index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return std::unexpected(error());
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip_, at, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(zip_, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(zip_, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
      return std::unexpected(error());
    return {};
  }
  // libzip writes a temporary beside the bundle and renames it when done.
  std::expected<void, std::string> close() {
    if (zip_close(zip_) != 0)
      return std::unexpected(error());
    zip_ = nullptr;
    return {};
  }

 private:
  std::string error() const { return zip_strerror(zip_); }
  zip_t* zip_;
  std::deque<std::string> contents_;
};

}  // namespace

std::expected<std::filesystem::path, std::string> collect_diagnostics(const DiagnosticsRequest& request,
                                                                      TimePoint now) {
  std::error_code ec;
  std::filesystem::create_directories(request.output, ec);
  if (ec)
    return std::unexpected("the folder " + request.output.string() + ": " + ec.message());
  const auto path = request.output / (request.name + "-diagnostics-" + compact_text(now) + ".zip");
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = "the bundle " + path.string() + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(text);
  }
  Archive archive(zip);

  json::Value::Object build;
  build.emplace_back("product", json::Value(request.build.name));
  build.emplace_back("version", json::Value(request.build.version));
  build.emplace_back("commit", json::Value(request.build.commit));
  build.emplace_back("build", json::Value(request.build.build));
  build.emplace_back("os", json::Value(core_client::describe_windows_version()));
  build.emplace_back("arch", json::Value("x86_64"));
  build.emplace_back("collected_at", json::Value(rfc3339_seconds(now)));
  if (auto added = archive.add("build.json", json::write(json::Value(std::move(build)), json::Style::Pretty));
      !added)
    return std::unexpected(added.error());

  const int days = request.days < 2 ? 1 : request.days;
  const std::int64_t first_day = day_number(now) - (days - 1);
  for (const auto& file : list_journal_files(request.logs, request.name)) {
    const auto file_name = file.path.filename().string();
    if (file.day < first_day || !valid_utf8(file_name))
      continue;
    auto text = base::read_file(file.path);
    std::string content = text && valid_utf8(*text) ? redacted_lines(*text) : std::string();
    if (auto added = archive.add("logs/" + file_name, std::move(content)); !added)
      return std::unexpected(added.error());
  }

  for (const auto& [entry, file] : request.settings) {
    auto bytes = base::read_file(file);
    if (!bytes)
      continue;
    std::string cleaned = entry;
    for (auto& c : cleaned) {
      if (c == '/' || c == '\\')
        c = '_';
    }
    std::string content;
    if (auto value = json::parse(*bytes)) {
      content = json::write(redact_value(*value), json::Style::Pretty);
    } else {
      content = redacted_lines(repair_utf8(*bytes));
    }
    if (auto added = archive.add("settings/" + cleaned, std::move(content)); !added)
      return std::unexpected(added.error());
  }
  if (auto closed = archive.close(); !closed)
    return std::unexpected(closed.error());
  return path;
}

}  // namespace core_telemetry
