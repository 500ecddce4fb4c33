#pragma once

// Which files library a drive command means: a scope (the user's own, a
// space's, a team's) resolved to its library and root folder, asked once per
// scope and kept in the worker's cache.

#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/client/files.h"
#include "zel/model/filed.h"
#include "zel/model/net/cmd.h"

namespace zel_model::net::drive {

struct ScopeHash {
  std::size_t operator()(const DriveScope& scope) const noexcept {
    return std::hash<std::int64_t>{}(scope.kind) * 31 +
           (scope.kind == 0 ? 0 : std::hash<std::int64_t>{}(scope.id));
  }
};
// The own library's id word carries nothing.
struct ScopeEqual {
  bool operator()(const DriveScope& a, const DriveScope& b) const noexcept {
    return a.kind == b.kind && (a.kind == 0 || a.id == b.id);
  }
};

struct Library {
  std::string id;
  std::string root;  // empty for the own and a team's library
};

// One context's cache; its lock is never held during a request.
struct Places {
  std::mutex mutex;
  std::unordered_map<DriveScope, Library, ScopeHash, ScopeEqual> libraries;
};

std::expected<Library, std::string> resolve_library(const NetContext& context,
                                                    std::string_view base,
                                                    DriveScope scope,
                                                    WorkerState& state);
std::expected<std::string, std::string> folder_or_root(const NetContext& context,
                                                       std::string_view base,
                                                       DriveScope scope,
                                                       std::string_view folder,
                                                       WorkerState& state);
std::expected<std::string, std::string> scope_library_id(const NetContext& context,
                                                         std::string_view base,
                                                         DriveScope scope,
                                                         WorkerState& state);
std::expected<core_client::files::Drive, std::string> list_scope_folder(const NetContext& context,
                                                                        std::string_view base,
                                                                        std::string_view who,
                                                                        DriveScope scope,
                                                                        std::string_view folder,
                                                                        WorkerState& state);
std::expected<core_client::files::Keeping, std::string> scope_keeping(const NetContext& context,
                                                                      std::string_view base,
                                                                      std::string_view who,
                                                                      DriveScope scope,
                                                                      WorkerState& state);

// "me", "-1", "team-{id}" or "{space id}", numbers with one optional sign.
std::optional<DriveScope> parse_scope(std::string_view text);

// A drive link of the app ("{base}/api/spaces/{scope}/drive/items/{path}") as
// the files service's address of the item; nothing for any other text.
std::expected<std::optional<std::string>, std::string> link_to_files_url(const NetContext& context,
                                                                         std::string_view base,
                                                                         std::string_view link,
                                                                         WorkerState& state);

// Adds the files service's hits for the query that lie in a reachable library
// or the own one, each with the space it belongs to. Never fails.
zel_model::FileHits search_reachable(const NetContext& context,
                                     std::string_view base,
                                     std::string_view query,
                                     zel_model::FileHits hits,
                                     WorkerState& state);

}  // namespace zel_model::net::drive
