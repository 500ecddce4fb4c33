#include "zel/model/net/upload.h"

#include <atomic>
#include <fstream>

#include "core/client/json_text.h"
#include "core/client/log.h"
#include "core/i18n/i18n.h"
#include "lib/json/json.h"
#include "zel/model/net/people.h"

namespace zel_model::net::transfer {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLog = "zel_model::net::transfer";
constexpr std::uint64_t kLargestFile = 4'294'967'296;
constexpr std::uint64_t kWholeFileLimit = 33'554'432;
constexpr auto kRetryBudget = 600s;

std::atomic<std::uint64_t> next_send_id{1};

std::string cannot_read(std::string_view why) {
  return core_i18n::tr("nelze číst soubor: {e}", {{"e", std::string(why)}});
}
std::string no_destination() {
  return std::string(core_i18n::tr("server neřekl, kam soubor patří"));
}

std::string file_name_of(const std::filesystem::path& path) {
  auto name = path.filename().string();
  if (name.empty())
    return "soubor";
  // Invalid UTF-8 is replaced, so the name travels as text.
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    auto c = static_cast<unsigned char>(name[i]);
    std::size_t length = c < 0x80                   ? 1
                         : (c >= 0xc2 && c <= 0xdf) ? 2
                         : (c >= 0xe0 && c <= 0xef) ? 3
                         : (c >= 0xf0 && c <= 0xf4) ? 4
                                                    : 0;
    bool good = length > 0 && i + length <= name.size();
    for (std::size_t k = 1; good && k < length; ++k)
      good = (static_cast<unsigned char>(name[i + k]) >> 6) == 2;
    if (good) {
      out.append(name, i, length);
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::optional<std::int64_t> integer_member(const json::Value& value, std::string_view key) {
  const auto* member = value.is_object() ? value.find(key) : nullptr;
  return member && member->is_integer() ? member->as_i64() : std::nullopt;
}

std::string text_member(const json::Value& value, std::string_view key) {
  const auto* member = value.is_object() ? value.find(key) : nullptr;
  return member && member->as_string() ? *member->as_string() : std::string();
}

// The retry schedule shared by the block upload and the closing request.
template <class Attempt>
std::expected<typename std::invoke_result_t<Attempt>::value_type, std::string> with_retries(
    const RetryClock& clock,
    Attempt attempt,
    const std::function<void(std::chrono::seconds)>& before_wait) {
  const auto start = clock.now();
  for (int n = 0;; ++n) {
    auto result = attempt();
    if (result)
      return std::move(*result);
    if (!result.error().retry)
      return std::unexpected(std::move(result.error().text));
    const auto delay = std::chrono::seconds(n < 5 ? (1 << n) : 30);
    if (clock.now() - start + delay > kRetryBudget) {
      return std::unexpected(core_i18n::tr("spojení se nevrátilo ani po deseti minutách: {why}",
                                           {{"why", result.error().text}}));
    }
    core_client::log::event(core_client::log::Level::Warn, kLog, "a file send broke off, trying again",
                            {{"why", result.error().text}, {"attempt", std::to_string(n)}});
    if (before_wait)
      before_wait(delay);
    clock.sleep(delay);
    // A stopping engine tries no more.
    if (stopping())
      return std::unexpected(std::move(result.error().text));
  }
}

struct Attempted {
  std::string text;
  bool retry = false;
};

}  // namespace

bool retryable_status(int status) {
  return status == 408 || status == 429 || status >= 500;
}

std::expected<std::string, std::string> LibrarySink::post(std::string url, std::string body, bool json) {
  auto request = post_request(context_, std::move(url));
  if (json)
    request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = std::move(body);
  auto reply = transfer::send(context_, std::move(request));
  if (!reply) {
    retryable = true;
    return std::unexpected(reply.error());
  }
  auto text = check_status(*reply);
  if (!text && retryable_status(reply->status))
    retryable = true;
  return text;
}

std::expected<sync::Begun, std::string> LibrarySink::begin(std::string_view document,
                                                           std::span<const sync::Block> blocks) {
  json::Value list = json::Value::array();
  for (const auto& block : blocks) {
    json::Value pair = json::Value::array();
    pair.push_back(block.hash);
    pair.push_back(block.size);
    list.push_back(std::move(pair));
  }
  json::Value body = json::Value::object();
  body["document"] = document;
  body["blocks"] = std::move(list);
  auto text = post(prefix_ + "/sync/begin", json::write(body), true);
  if (!text)
    return std::unexpected(text.error());
  auto reply = read_reply<json::Value>(*text);
  if (!reply)
    return std::unexpected(reply.error());
  sync::Begun begun{text_member(*reply, "upload"), {}};
  if (const auto* missing = reply->is_object() ? reply->find("missing") : nullptr) {
    if (const auto* list_of = missing->as_array())
      begun.missing = cmd::json_texts(*list_of);
  }
  return begun;
}

std::expected<void, std::string> LibrarySink::send(std::string_view upload, std::string_view bytes) {
  auto text = post(prefix_ + "/sync/send/" + percent_encode(upload), std::string(bytes), false);
  if (!text)
    return std::unexpected(text.error());
  return {};
}

std::expected<std::int64_t, std::string> LibrarySink::commit(std::string_view upload) {
  auto text = post(prefix_ + "/sync/commit/" + percent_encode(upload), std::string(), false);
  if (!text)
    return std::unexpected(text.error());
  auto reply = read_reply<json::Value>(*text);
  if (!reply)
    return std::unexpected(reply.error());
  return integer_member(*reply, "seq").value_or(0);
}

bool announce_send(const Emit& emit, SendTarget target, const SendRecord& record) {
  return emit(event::SendProgress{target.kind, target.id, record.name, record.status, record.send_id,
                                  record.sent, record.size});
}

void report_progress(SendRecord& record,
                     std::uint64_t sent,
                     std::uint64_t size,
                     SendTarget target,
                     const Emit& emit) {
  const std::uint64_t old_size = record.size;
  const std::uint64_t old_percent = old_size == 0 ? 0 : record.sent * 100 / old_size;
  record.sent = sent;
  record.size = size;
  auto status = std::exchange(record.status, std::nullopt);
  if (!status) {
    if (size != 0 && old_size != 0 && sent != size && old_percent == sent * 100 / size)
      return;
    if (size == 0 && old_size == 0 && sent != 0)
      return;
  }
  announce_send(emit, target, record);
}

std::expected<std::int64_t, std::string> upload_blocks(RetrySink& sink,
                                                       std::string_view document,
                                                       const std::filesystem::path& path,
                                                       SendRecord& record,
                                                       SendTarget target,
                                                       const Emit& emit,
                                                       const RetryClock& clock) {
  auto attempt = [&]() -> std::expected<std::int64_t, Attempted> {
    sink.retryable = false;
    auto progress = [&](std::uint64_t sent, std::uint64_t size) {
      report_progress(record, sent, size, target, emit);
    };
    auto seq = sync::upload_document(sink, document, path, progress);
    if (seq)
      return *seq;
    switch (seq.error().kind) {
      case sync::FailureKind::Transport:
        return std::unexpected(Attempted{seq.error().text, sink.retryable});
      case sync::FailureKind::Changed:
        return std::unexpected(Attempted{std::string(core_i18n::tr("soubor se během odesílání změnil"))});
      case sync::FailureKind::Other:
        break;
    }
    return std::unexpected(Attempted{cannot_read(seq.error().text)});
  };
  auto before_wait = [&](std::chrono::seconds delay) {
    record.status = core_i18n::tr("spojení vypadlo, znovu za {} s", {{"0", std::to_string(delay.count())}});
    announce_send(emit, target, record);
  };
  return with_retries(clock, attempt, before_wait);
}

std::expected<std::string, std::string> finish_send(const NetContext& context,
                                                    std::string_view base,
                                                    std::string_view path,
                                                    std::string_view item,
                                                    std::string_view caption,
                                                    std::string_view file_name,
                                                    const RetryClock& clock) {
  json::Value body = json::Value::object();
  body["item"] = item;
  body["caption"] = caption;
  body["mime"] = mime_type(file_name);
  const std::string text = json::write(body);
  const std::string url = std::string(base) + "/" + std::string(path) + "/done";
  auto attempt = [&]() -> std::expected<std::string, Attempted> {
    auto request = post_request(context, url);
    request.headers.push_back({"content-type", "application/json; charset=utf-8"});
    request.body = text;
    auto reply = transfer::send(context, std::move(request));
    if (!reply)
      return std::unexpected(Attempted{reply.error(), true});
    auto checked = check_status(*reply);
    if (!checked)
      return std::unexpected(Attempted{checked.error(), retryable_status(reply->status)});
    return std::move(*checked);
  };
  return with_retries(clock, attempt, {});
}

std::expected<std::string, std::string> send_file(const NetContext& context,
                                                  std::string_view base,
                                                  std::string_view path,
                                                  std::string_view who,
                                                  const std::filesystem::path& local,
                                                  std::string_view caption,
                                                  SendTarget target,
                                                  const Emit& emit,
                                                  const RetryClock& clock) {
  const std::string name = file_name_of(local);
  std::error_code ec;
  const auto size = std::filesystem::file_size(local, ec);
  if (ec)
    return std::unexpected(cannot_read(ec.message()));
  if (size == 0)
    return std::unexpected(std::string(core_i18n::tr("the file is empty")));
  if (size > kLargestFile)
    return std::unexpected(std::string(core_i18n::tr("the file is larger than 4 GB")));

  json::Value open_body = json::Value::object();
  open_body["name"] = name;
  open_body["caption"] = caption;
  auto open = post_request(context, std::string(base) + "/" + std::string(path) + "/open");
  open.headers.push_back({"content-type", "application/json; charset=utf-8"});
  open.body = json::write(open_body);
  auto opened = transfer::send(context, std::move(open));
  if (!opened)
    return std::unexpected(opened.error());

  if (opened->status == 404 || opened->status == 405) {
    // No upload protocol here: the whole file in one request.
    if (size > kWholeFileLimit)
      return std::unexpected(std::string(core_i18n::tr("soubor je větší než 32 MB")));
    std::ifstream in(local, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
      return std::unexpected(cannot_read("short read"));
    auto whole = post_request(context, std::string(base) + "/" + std::string(path));
    whole.headers.push_back({"x-zel-who", percent_encode(who)});
    whole.headers.push_back({"x-zel-name", percent_encode(name)});
    whole.headers.push_back({"x-zel-body", percent_encode(caption)});
    whole.headers.push_back({"content-type", std::string(mime_type(name))});
    whole.body = std::move(bytes);
    auto reply = transfer::send(context, std::move(whole));
    if (!reply)
      return std::unexpected(reply.error());
    return check_status(*reply);
  }

  auto text = check_status(*opened);
  if (!text)
    return std::unexpected(text.error());
  auto reply = read_reply<json::Value>(*text);
  if (!reply)
    return std::unexpected(reply.error());
  const auto* library = reply->is_object() ? reply->find("library") : nullptr;
  const auto* item = reply->is_object() ? reply->find("item") : nullptr;
  if (!library || !library->as_string() || !item || !item->as_string())
    return std::unexpected(no_destination());

  LibrarySink sink(core_client::files::library_url(base, *library->as_string()), context);
  SendRecord record{name, std::nullopt, next_send_id.fetch_add(1), 0, size};
  announce_send(emit, target, record);
  auto uploaded = upload_blocks(sink, *item->as_string(), local, record, target, emit, clock);
  std::expected<std::string, std::string> outcome =
      uploaded ? finish_send(context, base, path, *item->as_string(), caption, name, clock)
               : std::unexpected(uploaded.error());
  emit(event::SendEnded{record.send_id});
  return outcome;
}

std::expected<std::optional<NetEvent>, std::string> post_files_to_space(
    const NetContext& context,
    std::string_view base,
    std::string_view who,
    std::int64_t space,
    std::string_view caption,
    const std::vector<std::filesystem::path>& files,
    const Emit& emit) {
  if (files.empty())
    return std::optional<NetEvent>();
  const SendTarget target{1, space};
  auto first = send_file(context, base, "api/spaces/" + std::to_string(space) + "/files", who, files.front(),
                         caption, target, emit);
  if (!first)
    return std::unexpected(first.error());
  auto reply = json::parse(*first);
  auto thread = reply ? integer_member(*reply, "id") : std::nullopt;
  if (!thread)
    return std::unexpected(no_destination());
  for (std::size_t i = 1; i < files.size(); ++i) {
    auto sent = send_file(context, base, "api/threads/" + std::to_string(*thread) + "/attach", who, files[i],
                          "", target, emit);
    if (!sent)
      return std::unexpected(sent.error());
  }
  return std::optional<NetEvent>(event::PostCreated{space});
}

std::string_view mime_type(std::string_view name) {
  auto dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? name : name.substr(dot + 1));
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"svg", "image/svg+xml"},
      {"pdf", "application/pdf"},
      {"json", "application/json"},
      {"zip", "application/zip"},
      {"csv", "text/csv; charset=utf-8"},
      {"txt", "text/plain; charset=utf-8"},
      {"log", "text/plain; charset=utf-8"},
      {"md", "text/plain; charset=utf-8"},
  };
  for (const auto& [known, type] : kTypes) {
    if (extension == known)
      return type;
  }
  return "application/octet-stream";
}

}  // namespace zel_model::net::transfer
