#pragma once

// The files service client: one blocking function per endpoint under "/files/".
// Every request goes through a FilesTransport, which adds the client header and
// the authorisation of the files audience; failures come back as texts for the
// user. Records follow the reading rules of lib/json.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/client/http.h"
#include "core/client/recent.h"
#include "lib/json/value.h"

namespace core_client {

// ASCII letters, digits and "-", ".", "_", "~" stay; every other byte becomes
// "%" and two upper-case hex digits.
std::string percent_encode(std::string_view text);

// An item part taken from an address that someone else wrote (a drive link in a message) as one
// encoded path segment: its escapes undone, then encoded whole, so that "../", "%2e%2e/" or "?"
// name an item and never steer the request elsewhere on the server.
std::string item_segment(std::string_view text);

}  // namespace core_client

namespace core_client::files {

// The result of a POST whose refusal may name a policy.
struct PolicyReply {
  struct Body {
    std::string text;
    bool operator==(const Body&) const = default;
  };
  struct Refused {
    std::string text;
    bool operator==(const Refused&) const = default;
  };
  struct Denied {
    std::string policy;
    std::string why;
    bool operator==(const Denied&) const = default;
  };
  std::variant<Body, Refused, Denied> value;
  bool operator==(const PolicyReply&) const = default;
};

template <class T>
using Result = std::expected<T, std::string>;

// The one operation that the look-up of the user's own library needs.
class FilesGet {
 public:
  virtual ~FilesGet() = default;
  // GET; the body of a 2xx reply, or the failure text.
  virtual Result<std::string> get(std::string_view url) = 0;
};

// How the files client sends its requests; the network engine implements it on
// its authorised HTTP client. Shared and safe to use from several threads.
class FilesTransport : public FilesGet {
 public:
  virtual Result<std::string> post_json(std::string_view url, const json::Value& body) = 0;
  virtual PolicyReply post_json_policy(std::string_view url, const json::Value& body) = 0;
  // The headers go after the authorisation headers, in list order.
  virtual Result<std::string> post_bytes(std::string_view url,
                                         const std::vector<http::Header>& headers,
                                         std::string_view body) = 0;
  // GET; a 2xx body of at most `max_bytes`, or the failure text.
  virtual Result<std::string> get_bytes(std::string_view url, std::uint64_t max_bytes) = 0;
};

struct Crumb {
  std::string id;
  std::string name;
  bool operator==(const Crumb&) const = default;
};

struct Alarm {
  std::string id;
  std::optional<std::int64_t> since;
  std::string who;
  bool mine = false;
  bool operator==(const Alarm&) const = default;
};

struct DriveItem {
  std::string id;
  bool folder = false;
  std::string name;
  std::optional<std::int64_t> bytes;
  std::optional<std::int64_t> at;
  std::optional<std::string> by;
  std::optional<std::string> check;
  std::optional<std::string> label;
  bool confidential = false;
  bool inherited = false;
  bool may_mark = false;
  bool operator==(const DriveItem&) const = default;
};

struct Drive {
  std::string folder;
  std::string top;
  std::vector<Crumb> path;
  std::vector<DriveItem> items;
  std::optional<Alarm> alarm;
  bool operator==(const Drive&) const = default;
};

struct DriveVersion {
  std::int64_t version = 0;
  std::int64_t bytes = 0;
  std::optional<std::int64_t> at;
  std::string by;
  std::optional<std::string> device;
  bool operator==(const DriveVersion&) const = default;
};

struct Places {
  std::string library;
  std::string folder;
  std::vector<Crumb> path;
  std::vector<Crumb> folders;
  bool operator==(const Places&) const = default;
};

struct Named {
  std::string id;
  std::string name;
  bool operator==(const Named&) const = default;
};

struct Policy {
  std::vector<Named> labels;
  bool operator==(const Policy&) const = default;
};

struct DriveLink {
  std::string id;
  std::string gives;
  bool password = false;
  std::optional<std::int64_t> expires;
  std::string by;
  bool operator==(const DriveLink&) const = default;
};

struct Granted {
  std::string grant;
  std::string kind;
  std::string id;
  std::string name;
  std::string access;
  bool operator==(const Granted&) const = default;
};

struct Sharing {
  bool confidential = false;
  bool inherited = false;
  std::vector<Granted> named;
  bool may_share = false;
  bool operator==(const Sharing&) const = default;
};

struct Nameable {
  std::string kind;
  std::string id;
  std::string name;
  bool operator==(const Nameable&) const = default;
};

struct Nameables {
  std::vector<Nameable> people;
  bool operator==(const Nameables&) const = default;
};

struct Story {
  std::optional<std::int64_t> at;
  std::string who;
  std::string what;
  bool operator==(const Story&) const = default;
};

struct HoldRow {
  std::string id;
  std::optional<std::string> name;
  bool whole = false;
  std::string reason;
  std::string by;
  std::optional<std::int64_t> at;
  bool operator==(const HoldRow&) const = default;
};

struct Keeping {
  bool manage = false;
  std::string library;
  std::vector<HoldRow> holds;
  std::optional<std::int64_t> retention;
  bool operator==(const Keeping&) const = default;
};

struct Binned {
  std::string id;
  bool folder = false;
  std::string name;
  std::optional<std::int64_t> at;
  std::string by;
  std::optional<std::int64_t> until;
  bool operator==(const Binned&) const = default;
};

struct Placed {
  std::string library;
  bool operator==(const Placed&) const = default;
};

// Whose drive: the user's own, a space's or a team's.
struct DriveOwner {
  struct Me {
    bool operator==(const Me&) const = default;
  };
  struct Space {
    std::int64_t id = 0;
    bool operator==(const Space&) const = default;
  };
  struct Team {
    std::int64_t id = 0;
    bool operator==(const Team&) const = default;
  };
  std::variant<Me, Space, Team> value;
  bool operator==(const DriveOwner&) const = default;

  // "me", the space id, or "team-{id}".
  std::string text() const;
};

// Whole-body readers of the records (and lists of them); the failure is the
// reading error's text.
template <class T>
std::expected<T, std::string> read_record(std::string_view body);

// "{base}/files/libraries/{library}".
std::string library_url(std::string_view base, std::string_view library);

// The generic item action: POST of the body to "{library url}/items/{item}/{action}".
Result<void> item_request(FilesTransport& transport,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view action,
                          const json::Value& body);

// A reply read as one JSON value; an unreadable one gives "nečitelná odpověď: {e}".
Result<json::Value> read_value_reply(std::string_view body);

// A refusal that may name a policy: {"policy", "why"} gives Denied; otherwise the
// trimmed text, or "server požadavek odmítl" for an empty or JSON body.
PolicyReply read_policy_reply(bool ok, std::string_view body);

// Whether a local file may be sent: readable and at most 32 MiB.
Result<void> read_upload(const std::filesystem::path& path);

// Reads.
Result<Drive> list_folder(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view who,
                          std::string_view folder);
Result<Places> places(FilesTransport& t,
                      std::string_view base,
                      std::string_view library,
                      std::string_view who,
                      std::string_view folder);
Result<std::vector<DriveVersion>> versions(FilesTransport& t,
                                           std::string_view base,
                                           std::string_view library,
                                           std::string_view item,
                                           std::string_view who);
Result<std::vector<Story>> history(FilesTransport& t,
                                   std::string_view base,
                                   std::string_view library,
                                   std::string_view item,
                                   std::string_view who);
Result<Placed> me(FilesGet& t, std::string_view base);
// These two never fail: a failed request or a bad reply gives the empty list.
std::vector<Recent> home(FilesTransport& t, std::string_view base);
std::vector<Recent> search(FilesTransport& t, std::string_view base, std::string_view text);
std::vector<Recent> recent_list(FilesTransport& t, std::string_view url, std::string_view key);
Result<std::string> item_url(FilesTransport& t,
                             std::string_view base,
                             std::string_view library,
                             std::string_view item,
                             std::string_view who,
                             std::optional<std::int64_t> version);
Result<std::optional<std::string>> edit_url(FilesTransport& t,
                                            std::string_view base,
                                            std::string_view library,
                                            std::string_view item);

// Items and folders.
Result<void> create_folder(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::string_view parent,
                           std::string_view name);
Result<void> rename(FilesTransport& t,
                    std::string_view base,
                    std::string_view library,
                    std::string_view item,
                    std::string_view name);
Result<void> move_or_copy(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view destination,
                          bool copy);
Result<void> upload(FilesTransport& t,
                    std::string_view base,
                    std::string_view library,
                    std::string_view who,
                    std::string_view parent,
                    const std::filesystem::path& path);

// Sharing, links, labels and policy.
Result<std::pair<Sharing, Nameables>> sharing(FilesTransport& t,
                                              std::string_view base,
                                              std::string_view library,
                                              std::string_view item);
Result<std::vector<DriveLink>> list_links(FilesTransport& t,
                                          std::string_view base,
                                          std::string_view library,
                                          std::string_view item,
                                          std::string_view who);
Result<Policy> policy(FilesTransport& t, std::string_view base, std::string_view who);
Result<void> grant(FilesTransport& t,
                   std::string_view base,
                   std::string_view library,
                   std::string_view item,
                   std::string_view kind,
                   std::string_view id,
                   bool edit);
Result<void> revoke_share(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item,
                          std::string_view grant);
Result<void> revoke_link(FilesTransport& t,
                         std::string_view base,
                         std::string_view library,
                         std::string_view link);
Result<void> set_label(FilesTransport& t,
                       std::string_view base,
                       std::string_view library,
                       std::string_view item,
                       std::string_view label);
Result<void> set_confidential(FilesTransport& t,
                              std::string_view base,
                              std::string_view library,
                              std::string_view item,
                              bool on);
// Body: the new link's address on success.
PolicyReply create_link(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        std::string_view item,
                        const json::Value& body);

// Retention, holds, the bin and alarms.
Result<Keeping> keeping(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        std::string_view who);
Result<std::vector<Binned>> list_trash(FilesTransport& t,
                                       std::string_view base,
                                       std::string_view library,
                                       std::string_view who);
Result<void> set_retention(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::optional<std::int64_t> days);
Result<void> place_hold(FilesTransport& t,
                        std::string_view base,
                        std::string_view library,
                        const std::optional<std::string>& item,
                        std::string_view reason);
Result<void> lift_hold(FilesTransport& t,
                       std::string_view base,
                       std::string_view library,
                       std::string_view hold);
Result<void> trash(FilesTransport& t, std::string_view base, std::string_view library, std::string_view item);
Result<void> restore_item(FilesTransport& t,
                          std::string_view base,
                          std::string_view library,
                          std::string_view item);
Result<void> purge(FilesTransport& t, std::string_view base, std::string_view library, std::string_view item);
Result<void> resolve_alarm(FilesTransport& t,
                           std::string_view base,
                           std::string_view library,
                           std::string_view alarm,
                           bool restore);
Result<json::Value> restore_library(FilesTransport& t,
                                    std::string_view base,
                                    std::string_view library,
                                    std::int64_t at);

// The user-facing texts, through the translation catalogue.
std::string unreadable_reply(std::string_view reason);  // "nečitelná odpověď: {e}"
std::string refused_text();                             // "server požadavek odmítl"

}  // namespace core_client::files
