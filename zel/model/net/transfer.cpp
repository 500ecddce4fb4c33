#include "zel/model/net/transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/client/json_text.h"
#include "core/client/log.h"
#include "core/i18n/i18n.h"
#include "lib/platform/system.h"

namespace zel_model::net {

std::string percent_encode(std::string_view text) { return core_client::percent_encode(text); }

}  // namespace zel_model::net

namespace zel_model::net::transfer {
namespace {

constexpr std::size_t kTextLimit = 10485760;
constexpr std::uint64_t kWholeFileLimit = 33554432;
constexpr std::string_view kLog = "zel_model::net::transfer";

thread_local bool refused_token_mark = false;

std::string keep(std::string_view text, std::size_t limit, auto allowed) {
  std::string out;
  for (char c : text) {
    if (out.size() == limit) break;
    if (allowed(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : (c >= 0xc2 && c <= 0xdf) ? 2 : (c >= 0xe0 && c <= 0xef) ? 3
                                                              : (c >= 0xf0 && c <= 0xf4) ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    if (length >= 3) {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 > 0x9f) || (c == 0xf0 && c1 < 0x90) || (c == 0xf4 && c1 > 0x8f))
        return false;
    }
    i += length;
  }
  return true;
}

// Trims white space, the Unicode spaces included, from both ends.
std::string_view trim_unicode(std::string_view text) {
  auto space_at_front = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    const auto c = static_cast<unsigned char>(t[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
    if (t.starts_with("\xC2\x85") || t.starts_with("\xC2\xA0")) return 2;
    for (std::string_view s : {"\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"})
      if (t.starts_with(s)) return 3;
    if (t.size() >= 3 && t.starts_with("\xE2\x80") && static_cast<unsigned char>(t[2]) >= 0x80 &&
        static_cast<unsigned char>(t[2]) <= 0x8A)
      return 3;
    return 0;
  };
  auto space_at_back = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    const auto c = static_cast<unsigned char>(t.back());
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
    if (t.ends_with("\xC2\x85") || t.ends_with("\xC2\xA0")) return 2;
    for (std::string_view s : {"\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"})
      if (t.ends_with(s)) return 3;
    if (t.size() >= 3 && static_cast<unsigned char>(t[t.size() - 3]) == 0xE2 &&
        static_cast<unsigned char>(t[t.size() - 2]) == 0x80 && c >= 0x80 && c <= 0x8A)
      return 3;
    return 0;
  };
  while (std::size_t n = space_at_front(text)) text.remove_prefix(n);
  while (std::size_t n = space_at_back(text)) text.remove_suffix(n);
  return text;
}

// The reply body as text: empty when it could not be taken whole, is longer than
// 10 MiB or is not UTF-8.
std::string body_text(const Response& reply) {
  if (reply.body_error || reply.body.size() > kTextLimit || !valid_utf8(reply.body)) return {};
  return reply.body;
}

Request build(const NetContext& context, std::string method, std::string url) {
  Request request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.max_body = kTextLimit;
  request.headers.push_back({"x-core-client", client_identification()});
  if (context.access) {
    if (auto credentials = core_client::access::authorize(*context.access, request.method, request.url)) {
      request.headers.push_back({"authorization", std::move(credentials->first)});
      request.headers.push_back({"dpop", std::move(credentials->second)});
    }
  }
  return request;
}

std::mutex& recorder_mutex() {
  static std::mutex mutex;
  return mutex;
}

StepRecorder& recorder() {
  static StepRecorder instance;
  return instance;
}

void report_step(std::string step, std::string_view member, std::int64_t id, std::string_view text) {
  StepRecorder handler;
  {
    std::lock_guard lock(recorder_mutex());
    handler = recorder();
  }
  if (!handler) return;
  json::Value fields = json::Value::object();
  fields[member] = std::to_string(id);
  fields["text"] = text;
  std::thread([handler = std::move(handler), step = std::move(step), fields = std::move(fields)]() mutable {
    handler(std::move(step), std::move(fields));
  }).detach();
}

std::filesystem::path downloads_folder(const NetContext& context) {
  if (!context.downloads.empty()) return context.downloads;
  for (const char* variable : {"USERPROFILE", "HOME"}) {
    if (const char* home = std::getenv(variable); home && *home) {
      auto folder = std::filesystem::path(home) / "Downloads";
      std::error_code ec;
      if (std::filesystem::is_directory(folder, ec)) return folder;
      break;
    }
  }
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec);
}

// A name from the server or the UI becomes one plain file name: no folders, no
// way out of the downloads folder.
std::string safe_file_name(std::string_view name) {
  std::string out;
  for (char c : name) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  if (out.empty() || out == "." || out == "..") out = "soubor";
  return out;
}

}  // namespace

const std::string& client_identification() {
  static const std::string identification = [] {
    const auto version = platform::windows_version();
    const std::string windows = "windows " + std::to_string(version.major) + "." + std::to_string(version.minor) +
                                "." + std::to_string(version.build);
    auto token = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.' || c == '_'; };
    auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7f && c != '(' && c != ')' && c != '\\'; };
    return keep("zel", 64, token) + "/" + keep("0.1.139", 64, token) + " (" + keep(windows, 100, printable) + ")";
  }();
  return identification;
}

Request get_request(const NetContext& context, std::string url) { return build(context, "GET", std::move(url)); }
Request post_request(const NetContext& context, std::string url) { return build(context, "POST", std::move(url)); }
Request put_request(const NetContext& context, std::string url) { return build(context, "PUT", std::move(url)); }
Request delete_request(const NetContext& context, std::string url) { return build(context, "DELETE", std::move(url)); }

std::expected<Response, std::string> send(const NetContext& context, Request request) {
  auto reply = context.http->send(request);
  if (!reply) return std::unexpected(failure_text(reply.error()));
  return std::move(*reply);
}

std::expected<std::string, std::string> check_status(const Response& reply) {
  std::string text = body_text(reply);
  if (reply.status >= 200 && reply.status <= 299) return text;
  if (reply.status == 401) refused_token_mark = true;
  const std::string_view trimmed = trim_unicode(text);
  if (!trimmed.empty() && trimmed.front() != '{') return std::unexpected(std::string(trimmed));
  core_client::log::event(core_client::log::Level::Warn, kLog, "request refused",
                          {{"status", std::to_string(reply.status)}});
  return std::unexpected(core_client::files::refused_text());
}

std::string failure_text(const core_client::http::Error& error) {
  core_client::log::event(core_client::log::Level::Warn, kLog, "request failed", {{"error", error.text}});
  if (error.refused) return core_client::files::refused_text();
  return std::string(core_i18n::tr("server neodpovídá"));
}

bool refused_token() { return refused_token_mark; }
void clear_refused_token() { refused_token_mark = false; }

std::expected<std::string, std::string> post_json(const NetContext& context, std::string url,
                                                  const json::Value& body) {
  Request request = post_request(context, std::move(url));
  request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = json::write(body);
  auto reply = send(context, std::move(request));
  if (!reply) return std::unexpected(reply.error());
  return check_status(*reply);
}

core_client::files::PolicyReply post_json_policy(const NetContext& context, std::string url, const json::Value& body) {
  Request request = post_request(context, std::move(url));
  request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = json::write(body);
  auto reply = send(context, std::move(request));
  if (!reply) return {core_client::files::PolicyReply::Refused{reply.error()}};
  return core_client::files::read_policy_reply(reply->status >= 200 && reply->status <= 299, body_text(*reply));
}

std::expected<Response, std::string> get_me(const NetContext& context, std::string_view base) {
  return send(context, get_request(context, std::string(base) + "/api/me"));
}

void set_step_recorder(StepRecorder handler) {
  std::lock_guard lock(recorder_mutex());
  recorder() = std::move(handler);
}

void report_space_step(std::int64_t space, std::string_view text) { report_step("zel_chat", "space", space, text); }
void report_thread_step(std::int64_t thread, std::string_view text) { report_step("zel_post", "thread", thread, text); }

std::expected<std::filesystem::path, std::string> download_file(const NetContext& context, std::string_view base,
                                                                std::int64_t file, std::string_view name) {
  Request request = get_request(context, std::string(base) + "/api/files/" + std::to_string(file));
  request.max_body = std::size_t{1} << 30;
  auto reply = send(context, std::move(request));
  if (!reply) return std::unexpected(reply.error());
  if (reply->body_error)
    return std::unexpected(core_i18n::tr("stahování se přerušilo: {e}", {{"e", reply->body_error->text}}));
  if (reply->status < 200 || reply->status > 299) {
    auto status = check_status(*reply);
    return std::unexpected(status ? std::string() : status.error());
  }
  const auto folder = downloads_folder(context);
  const std::filesystem::path wanted = safe_file_name(name);
  // A free name: "name.ext", then "name (2).ext" and on.
  for (int n = 1; n < 1000; ++n) {
    auto path = folder / (n == 1 ? wanted
                                 : std::filesystem::path(wanted.stem().string() + " (" + std::to_string(n) + ")" +
                                                         wanted.extension().string()));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(core_i18n::tr("nelze uložit: {e}", {{"e", std::generic_category().message(errno)}}));
    }
    std::size_t written = 0;
    while (written < reply->body.size()) {
      const ssize_t n_written = ::write(fd, reply->body.data() + written, reply->body.size() - written);
      if (n_written < 0 && errno == EINTR) continue;
      if (n_written < 0) {
        const int code = errno;
        ::close(fd);
        std::filesystem::remove(path);
        return std::unexpected(core_i18n::tr("nelze uložit: {e}", {{"e", std::generic_category().message(code)}}));
      }
      written += static_cast<std::size_t>(n_written);
    }
    ::close(fd);
    return path;
  }
  return std::unexpected(core_i18n::tr("nelze uložit: {e}", {{"e", "no free name"}}));
}

std::expected<std::string, std::string> send_file(const NetContext& context, std::string_view base,
                                                  std::string_view who, std::string_view path,
                                                  const FileToSend& file) {
  if (auto checked = core_client::files::read_upload(file.path); !checked) return std::unexpected(checked.error());
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof())
    return std::unexpected(core_i18n::tr("nelze číst soubor: {e}", {{"e", std::generic_category().message(errno)}}));
  if (bytes.empty()) return std::unexpected(std::string("the file is empty"));
  if (bytes.size() > kWholeFileLimit) return std::unexpected(std::string(core_i18n::tr("soubor je větší než 32 MB")));
  Request request = post_request(context, std::string(base) + "/" + std::string(path));
  request.headers.push_back({"x-zel-who", percent_encode(who)});
  request.headers.push_back({"x-zel-name", percent_encode(file.path.filename().string())});
  request.headers.push_back({"x-zel-body", percent_encode(file.caption)});
  request.headers.push_back({"content-type", "application/octet-stream"});
  request.body = std::move(bytes);
  auto reply = send(context, std::move(request));
  if (!reply) return std::unexpected(reply.error());
  return check_status(*reply);
}

std::expected<std::optional<std::int64_t>, std::string> share_files(const NetContext& context, std::string_view base,
                                                                    std::string_view who, std::int64_t space,
                                                                    std::string_view text,
                                                                    const std::vector<FileToSend>& files) {
  if (files.empty()) return std::optional<std::int64_t>();
  FileToSend first = files.front();
  first.caption = std::string(text);
  auto reply = send_file(context, base, who, "api/spaces/" + std::to_string(space) + "/files", first);
  if (!reply) return std::unexpected(reply.error());
  const auto value = core_client::parse_value(*reply);
  const json::Value* id = value ? value->find("id") : nullptr;
  if (files.size() > 1) {
    if (!id || !id->as_i64()) return std::unexpected(core_client::files::unreadable_reply("missing field `id`"));
    for (std::size_t i = 1; i < files.size(); ++i) {
      auto more = send_file(context, base, who, "api/threads/" + std::to_string(*id->as_i64()) + "/attach", files[i]);
      if (!more) return std::unexpected(more.error());
    }
  }
  return std::optional<std::int64_t>(space);
}

}  // namespace zel_model::net::transfer

namespace zel_model::release {
namespace {

struct Ring {
  std::mutex mutex;
  std::string value = "stable";
};

Ring& stored() {
  static Ring instance;
  return instance;
}

}  // namespace

void set_ring(std::string_view ring) {
  if (ring != "stable" && ring != "preview") return;
  std::lock_guard lock(stored().mutex);
  stored().value = std::string(ring);
}

std::string ring() {
  std::lock_guard lock(stored().mutex);
  return stored().value;
}

}  // namespace zel_model::release
