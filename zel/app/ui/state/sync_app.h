#pragma once

// The sibling file-synchronisation application as the root state keeps it
// (its configuration, its status and whether its agent runs), and the status
// line the files page shows for each library that it keeps in sync.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zel_app::ui::state {

struct SyncLibrary {
  std::string key;
  std::string name;
  std::string path;  // the local folder
  bool flag = false;
  bool operator==(const SyncLibrary&) const = default;
};

struct SyncConfig {
  std::vector<SyncLibrary> libraries;
  bool operator==(const SyncConfig&) const = default;
};

enum class SyncState : std::uint8_t { Current, Syncing, Paused, Error, SignedOut };

struct LibraryStatus {
  std::string key;
  std::optional<std::string> error;
  std::optional<std::int64_t> last;  // unix seconds of the last finished run
  bool operator==(const LibraryStatus&) const = default;
};

struct SyncStatus {
  SyncState state = SyncState::Current;
  bool agent_running = false;
  std::vector<LibraryStatus> libraries;
  bool operator==(const SyncStatus&) const = default;
};

struct SyncAppState {
  std::optional<SyncConfig> config;
  std::optional<SyncStatus> status;
  bool agent_running = false;  // its agent holds its lock
  bool operator==(const SyncAppState&) const = default;
};

// A library of the files page: (kind, id); kind 0 mine, 1 a channel's, any other a team's.
using LibraryKey = std::pair<std::int64_t, std::int64_t>;

// "me", the id, or "team-{id}": how the sibling application names a library.
std::string sync_key(const LibraryKey& library);

struct SyncLine {
  std::string text;
  bool warning = false;
  std::string path;
  bool flag = false;
  bool operator==(const SyncLine&) const = default;
};

// The status line of each library that the sibling application keeps in sync;
// `local_minutes` turns a unix time into minutes after local midnight.
std::map<LibraryKey, SyncLine> sync_lines_of(const std::set<LibraryKey>& libraries,
                                             const SyncAppState& app,
                                             const std::function<std::int64_t(std::int64_t)>& local_minutes);

}  // namespace zel_app::ui::state
