#pragma once

// The sibling file-synchronisation application, Plikant, as the client reads
// it: its configuration "plikant.json", its status report "plikant-stav.json"
// and whether its agent runs (a lock held on "plikant-agent.lock"), all in one
// configuration folder. Every call looks at the disk afresh.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zel/app/ui/state/sync_app.h"

namespace zel_app::sync {

// APPDATA, else XDG_CONFIG_HOME, else HOME/.config, else the temporary folder; then "zel".
// Created (with its parents) when missing; a failure to create it is ignored.
std::filesystem::path plikant_config_dir();

// Whether another open file description holds a lock on the file; the file is created when
// missing (its content kept). A file that cannot be opened reads as not held.
bool file_lock_held(const std::filesystem::path& file);
bool plikant_agent_running();

struct Library {
  std::string key;
  std::string name;
  std::string path;
  bool operator==(const Library&) const = default;
};

struct Config {
  std::optional<std::string> who;
  std::optional<std::string> root;
  bool paused = false;
  bool signed_out = false;
  bool set_up = false;
  std::vector<Library> libraries;
  bool operator==(const Config&) const = default;
};

enum class State : std::uint8_t { Current, Syncing, Paused, Error, SignedOut };
enum class Fix : std::uint8_t { SignIn, Retry, EnableExtension };

struct Problem {
  std::string words;
  Fix fix = Fix::Retry;
  bool operator==(const Problem&) const = default;
};

struct LibraryStatus {
  std::string key;
  std::string name;
  std::string path;
  std::optional<std::int64_t> last;  // unix seconds of the last synchronisation
  std::optional<std::string> error;
  bool operator==(const LibraryStatus&) const = default;
};

struct Status {
  State state = State::Current;
  std::optional<std::string> who;
  std::optional<Problem> problem;
  std::vector<LibraryStatus> libraries;
  bool operator==(const Status&) const = default;
};

// A missing or unreadable file gives the default configuration.
Config read_plikant_config(const std::filesystem::path& file);
Config load_plikant_config();
// A missing or unreadable file gives no status.
std::optional<Status> read_plikant_status(const std::filesystem::path& file);
std::optional<Status> load_plikant_status();

// The configuration, the status and the agent probe, read in that order from `folder`, as
// the root state keeps them.
ui::state::SyncAppState read_sync_app(const std::filesystem::path& folder);

}  // namespace zel_app::sync
