#include "core/client/files.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "core/client/json_text.h"
#include "core/i18n/i18n.h"

namespace core_client {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) && byte < 0x80) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::string item_segment(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? digit(text[i + 1]) : -1;
    const int low = high >= 0 ? digit(text[i + 2]) : -1;
    if (low >= 0) {
      plain += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      plain += text[i];
    }
  }
  std::string out = percent_encode(plain);
  // The dots stay unencoded elsewhere, but a segment of only dots would be read as a step up.
  if (out == "." || out == "..")
    out = out == "." ? "%2E" : "%2E%2E";
  return out;
}

}  // namespace core_client

namespace core_client::files {
namespace {

constexpr std::uint64_t kUploadLimit = 33554432;
constexpr std::uint64_t kDownloadCeiling = 67108864;

std::string unreadable_file(std::string_view reason) {
  return core_i18n::tr("nelze číst soubor: {e}", {{"e", std::string(reason)}});
}

std::string too_large() {
  return std::string(core_i18n::tr("soubor je větší než 32 MB"));
}

template <class T>
Result<T> get_record(FilesTransport& t, const std::string& url) {
  auto body = t.get(url);
  if (!body)
    return std::unexpected(body.error());
  auto record = read_record<T>(*body);
  if (!record)
    return std::unexpected(unreadable_reply(record.error()));
  return std::move(*record);
}

Result<void> acknowledged(const Result<std::string>& reply) {
  if (!reply)
    return std::unexpected(reply.error());
  return {};
}

json::Value object() {
  return json::Value::object();
}

std::string who_query(std::string_view who) {
  return "?who=" + percent_encode(who);
}

}  // namespace

std::string unreadable_reply(std::string_view reason) {
  return core_i18n::tr("nečitelná odpověď: {e}", {{"e", std::string(reason)}});
}

std::string refused_text() {
  return std::string(core_i18n::tr("server požadavek odmítl"));
}

std::string library_url(std::string_view base, std::string_view library) {
  return std::string(base) + "/files/libraries/" + percent_encode(library);
}

Result<void> item_request(FilesTransport& transport,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view action,
                          const json::Value& body) {
  const std::string url =
      library_url(base, library) + "/items/" + percent_encode(item) + "/" + std::string(action);
  return acknowledged(transport.post_json(url, body));
}

Result<json::Value> read_value_reply(std::string_view body) {
  auto value = parse_value(body);
  if (!value)
    return std::unexpected(unreadable_reply(value.error().text()));
  return std::move(*value);
}

PolicyReply read_policy_reply(bool ok, std::string_view body) {
  if (ok)
    return {PolicyReply::Body{std::string(body)}};
  if (auto value = parse_value(body); value && value->is_object()) {
    const json::Value* policy = value->find("policy");
    if (policy && policy->as_string()) {
      const json::Value* why = value->find("why");
      return {PolicyReply::Denied{*policy->as_string(),
                                  why && why->as_string() ? *why->as_string() : std::string()}};
    }
  }
  std::string_view trimmed = body;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
    trimmed.remove_prefix(1);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
    trimmed.remove_suffix(1);
  if (trimmed.empty() || trimmed.front() == '{')
    return {PolicyReply::Refused{refused_text()}};
  return {PolicyReply::Refused{std::string(trimmed)}};
}

Result<void> read_upload(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec)
    return std::unexpected(unreadable_file(ec.message()));
  if (std::filesystem::is_directory(status))
    return std::unexpected(unreadable_file(std::make_error_code(std::errc::is_a_directory).message()));
  const auto size = std::filesystem::file_size(path, ec);
  if (ec)
    return std::unexpected(unreadable_file(ec.message()));
  if (size > kUploadLimit)
    return std::unexpected(too_large());
  return {};
}

Result<Drive> list_folder(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view who,
                          std::string_view folder) {
  return get_record<Drive>(t,
                           library_url(base, library) + who_query(who) + "&folder=" + percent_encode(folder));
}

Result<Places> places(FilesTransport& t,
                      std::string_view base,
                      std::string_view library,
                      std::string_view who,
                      std::string_view folder) {
  return get_record<Places>(
      t, library_url(base, library) + "/places" + who_query(who) + "&folder=" + percent_encode(folder));
}

Result<std::vector<DriveVersion>> versions(FilesTransport& t,
                                           std::string_view base,
                                           std::string_view library,
                                           std::string_view item,
                                           std::string_view who) {
  return get_record<std::vector<DriveVersion>>(
      t, library_url(base, library) + "/items/" + percent_encode(item) + "/versions" + who_query(who));
}

Result<std::vector<Story>> history(FilesTransport& t,
                                   std::string_view base,
                                   std::string_view library,
                                   std::string_view item,
                                   std::string_view who) {
  return get_record<std::vector<Story>>(
      t, library_url(base, library) + "/items/" + percent_encode(item) + "/history" + who_query(who));
}

Result<Placed> me(FilesGet& t, std::string_view base) {
  auto body = t.get(std::string(base) + "/files/me");
  if (!body)
    return std::unexpected(body.error());
  auto record = read_record<Placed>(*body);
  if (!record)
    return std::unexpected(unreadable_reply(record.error()));
  return std::move(*record);
}

std::vector<Recent> recent_list(FilesTransport& t, std::string_view url, std::string_view key) {
  std::vector<Recent> list;
  list.reserve(4);
  auto body = t.get(url);
  if (!body)
    return list;
  auto value = parse_value(*body);
  if (!value)
    return list;
  const json::Value* member = value->find(key);
  if (!member || !member->as_array())
    return list;
  for (const auto& element : *member->as_array()) {
    if (auto recent = Recent::from_value(element))
      list.push_back(std::move(*recent));
  }
  return list;
}

std::vector<Recent> home(FilesTransport& t, std::string_view base) {
  return recent_list(t, std::string(base) + "/files/home", "recent");
}

std::vector<Recent> search(FilesTransport& t, std::string_view base, std::string_view text) {
  return recent_list(t, std::string(base) + "/files/search?q=" + percent_encode(text), "library");
}

Result<std::string> item_url(FilesTransport& t,
                             std::string_view base,
                             std::string_view library,
                             std::string_view item,
                             std::string_view who,
                             std::optional<std::int64_t> version) {
  std::string url = library_url(base, library) + "/items/" + percent_encode(item) + who_query(who);
  if (version)
    url += "&version=" + std::to_string(*version);
  return t.get_bytes(url, kDownloadCeiling);
}

Result<std::optional<std::string>> edit_url(FilesTransport& t,
                                            std::string_view base,
                                            std::string_view library,
                                            std::string_view item) {
  auto body = t.post_json(library_url(base, library) + "/items/" + percent_encode(item) + "/edit", object());
  if (!body)
    return std::unexpected(body.error());
  auto value = read_value_reply(*body);
  if (!value)
    return std::unexpected(value.error());
  const json::Value* url = value->find("url");
  if (!url || !url->as_string())
    return std::optional<std::string>();
  return std::optional<std::string>(*url->as_string());
}

Result<void> create_folder(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::string_view parent,
                           std::string_view name) {
  json::Value body = object();
  body["parent"] = parent;
  body["name"] = name;
  return acknowledged(t.post_json(library_url(base, library) + "/folder", body));
}

Result<void> rename(FilesTransport& t,
                    std::string_view base,
                    std::string_view library,
                    std::string_view item,
                    std::string_view name) {
  json::Value body = object();
  body["name"] = name;
  return item_request(t, base, library, item, "rename", body);
}

Result<void> move_or_copy(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view destination,
                          bool copy) {
  json::Value body = object();
  body["parent"] = destination;
  return item_request(t, base, library, item, copy ? "copy" : "move", body);
}

Result<void> upload(FilesTransport& t,
                    std::string_view base,
                    std::string_view library,
                    std::string_view who,
                    std::string_view parent,
                    const std::filesystem::path& path) {
  if (auto checked = read_upload(path); !checked)
    return checked;
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (in) {
    // One byte past the limit is enough to know the file grew too large.
    bytes.resize(kUploadLimit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (!in && !in.eof())
    return std::unexpected(unreadable_file(std::generic_category().message(errno)));
  if (bytes.size() > kUploadLimit)
    return std::unexpected(too_large());
  std::string name = path.filename().string();
  if (name.empty())
    name = "soubor";
  const std::vector<http::Header> headers = {
      {"x-zel-who", percent_encode(who)},
      {"x-zel-name", percent_encode(name)},
      {"x-zel-parent", percent_encode(parent)},
  };
  return acknowledged(t.post_bytes(library_url(base, library) + "/upload", headers, bytes));
}

Result<std::pair<Sharing, Nameables>> sharing(FilesTransport& t,
                                              std::string_view base,
                                              std::string_view library,
                                              std::string_view item) {
  auto state =
      get_record<Sharing>(t, library_url(base, library) + "/items/" + percent_encode(item) + "/sharing");
  if (!state)
    return std::unexpected(state.error());
  auto people = get_record<Nameables>(t, std::string(base) + "/files/people");
  if (!people)
    return std::unexpected(people.error());
  return std::pair{std::move(*state), std::move(*people)};
}

Result<std::vector<DriveLink>> list_links(FilesTransport& t,
                                          std::string_view base,
                                          std::string_view library,
                                          std::string_view item,
                                          std::string_view who) {
  return get_record<std::vector<DriveLink>>(
      t, library_url(base, library) + "/items/" + percent_encode(item) + "/links" + who_query(who));
}

Result<Policy> policy(FilesTransport& t, std::string_view base, std::string_view who) {
  return get_record<Policy>(t, std::string(base) + "/files/policy" + who_query(who));
}

Result<void> grant(FilesTransport& t,
                   std::string_view base,
                   std::string_view library,
                   std::string_view item,
                   std::string_view kind,
                   std::string_view id,
                   bool edit) {
  json::Value body = object();
  body[kind == "group" ? "group" : "account"] = id;
  body["access"] = edit ? "edit" : "read";
  return item_request(t, base, library, item, "share", body);
}

Result<void> revoke_share(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view grant_id) {
  return item_request(t, base, library, item, "share/" + percent_encode(grant_id) + "/revoke", object());
}

Result<void> revoke_link(FilesTransport& t,
                         std::string_view base,
                         std::string_view library,
                         std::string_view link) {
  return acknowledged(
      t.post_json(library_url(base, library) + "/links/" + percent_encode(link) + "/revoke", object()));
}

Result<void> set_label(FilesTransport& t,
                       std::string_view base,
                       std::string_view library,
                       std::string_view item,
                       std::string_view label) {
  json::Value body = object();
  body["label"] = label;
  return item_request(t, base, library, item, "label", body);
}

Result<void> set_confidential(FilesTransport& t,
                              std::string_view base,
                              std::string_view library,
                              std::string_view item,
                              bool on) {
  json::Value body = object();
  body["on"] = on;
  return item_request(t, base, library, item, "confidential", body);
}

PolicyReply create_link(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        std::string_view item,
                        const json::Value& body) {
  auto reply =
      t.post_json_policy(library_url(base, library) + "/items/" + percent_encode(item) + "/links", body);
  auto* accepted = std::get_if<PolicyReply::Body>(&reply.value);
  if (!accepted)
    return reply;
  auto value = parse_value(accepted->text);
  if (!value)
    return {PolicyReply::Refused{unreadable_reply(value.error().text())}};
  const json::Value* url = value->find("url");
  return {PolicyReply::Body{url && url->as_string() ? *url->as_string() : std::string()}};
}

Result<Keeping> keeping(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        std::string_view who) {
  return get_record<Keeping>(t, library_url(base, library) + "/keeping" + who_query(who));
}

Result<std::vector<Binned>> list_trash(FilesTransport& t,
                                       std::string_view base,
                                       std::string_view library,
                                       std::string_view who) {
  return get_record<std::vector<Binned>>(t, library_url(base, library) + "/trash" + who_query(who));
}

Result<void> set_retention(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::optional<std::int64_t> days) {
  json::Value body = object();
  body["days"] = days ? json::Value(static_cast<long long>(*days)) : json::Value();
  return acknowledged(t.post_json(library_url(base, library) + "/retention", body));
}

Result<void> place_hold(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        const std::optional<std::string>& item,
                        std::string_view reason) {
  json::Value body = object();
  body["item"] = item ? json::Value(*item) : json::Value();
  body["reason"] = reason;
  return acknowledged(t.post_json(library_url(base, library) + "/hold", body));
}

Result<void> lift_hold(FilesTransport& t,
                       std::string_view base,
                       std::string_view library,
                       std::string_view hold) {
  return acknowledged(
      t.post_json(library_url(base, library) + "/holds/" + percent_encode(hold) + "/lift", object()));
}

Result<void> trash(FilesTransport& t,
                   std::string_view base,
                   std::string_view library,
                   std::string_view item) {
  return item_request(t, base, library, item, "trash", object());
}

Result<void> restore_item(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item) {
  return item_request(t, base, library, item, "restore", object());
}

Result<void> purge(FilesTransport& t,
                   std::string_view base,
                   std::string_view library,
                   std::string_view item) {
  return item_request(t, base, library, item, "purge", object());
}

Result<void> resolve_alarm(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::string_view alarm,
                           bool restore) {
  json::Value body = object();
  body["restore"] = restore;
  return acknowledged(
      t.post_json(library_url(base, library) + "/alarms/" + percent_encode(alarm) + "/resolve", body));
}

Result<json::Value> restore_library(FilesTransport& t,
                                    std::string_view base,
                                    std::string_view library,
                                    std::int64_t at) {
  json::Value body = object();
  body["at"] = static_cast<long long>(at);
  auto reply = t.post_json(library_url(base, library) + "/restore", body);
  if (!reply)
    return std::unexpected(reply.error());
  return read_value_reply(*reply);
}

}  // namespace core_client::files
