#include "zel/app/sync/plikant.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "lib/json/json.h"

template <>
const json::Record<zel_app::sync::Library>& json::describe<zel_app::sync::Library>() {
  using T = zel_app::sync::Library;
  static const auto r = json::Record<T>("Library")
                            .required("key", &T::key)
                            .required("name", &T::name)
                            .required("path", &T::path);
  return r;
}

template <>
const json::Record<zel_app::sync::Config>& json::describe<zel_app::sync::Config>() {
  using T = zel_app::sync::Config;
  static const auto r = json::Record<T>("Config")
                            .defaulted("who", &T::who)
                            .defaulted("root", &T::root)
                            .defaulted("paused", &T::paused)
                            .defaulted("signed_out", &T::signed_out)
                            .defaulted("set_up", &T::set_up)
                            .defaulted("libraries", &T::libraries);
  return r;
}

template <>
const json::Enum<zel_app::sync::State>& json::describe<zel_app::sync::State>() {
  using S = zel_app::sync::State;
  static const auto e = json::Enum<S>("SyncState")
                            .value(S::Current, "Current")
                            .value(S::Syncing, "Syncing")
                            .value(S::Paused, "Paused")
                            .value(S::Error, "Error")
                            .value(S::SignedOut, "SignedOut");
  return e;
}

template <>
const json::Enum<zel_app::sync::Fix>& json::describe<zel_app::sync::Fix>() {
  using F = zel_app::sync::Fix;
  static const auto e = json::Enum<F>("ProblemFix")
                            .value(F::SignIn, "SignIn")
                            .value(F::Retry, "Retry")
                            .value(F::EnableExtension, "EnableExtension");
  return e;
}

template <>
const json::Record<zel_app::sync::Problem>& json::describe<zel_app::sync::Problem>() {
  using T = zel_app::sync::Problem;
  static const auto r = json::Record<T>("Problem").required("words", &T::words).required("fix", &T::fix);
  return r;
}

template <>
const json::Record<zel_app::sync::LibraryStatus>& json::describe<zel_app::sync::LibraryStatus>() {
  using T = zel_app::sync::LibraryStatus;
  static const auto r = json::Record<T>("LibraryStatus")
                            .required("key", &T::key)
                            .required("name", &T::name)
                            .required("path", &T::path)
                            .optional("last", &T::last)
                            .optional("error", &T::error);
  return r;
}

template <>
const json::Record<zel_app::sync::Status>& json::describe<zel_app::sync::Status>() {
  using T = zel_app::sync::Status;
  static const auto r = json::Record<T>("Status")
                            .defaulted("state", &T::state)
                            .defaulted("who", &T::who)
                            .defaulted("problem", &T::problem)
                            .defaulted("libraries", &T::libraries);
  return r;
}

namespace zel_app::sync {

namespace {

std::optional<std::string> read_whole(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  try {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
      return std::nullopt;
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

template <class T>
std::optional<T> read_record(const std::filesystem::path& file) {
  auto text = read_whole(file);
  if (!text)
    return std::nullopt;
  auto record = json::read<T>(*text);
  if (!record)
    return std::nullopt;
  return std::move(*record);
}

ui::state::SyncState state_of(State state) {
  switch (state) {
    case State::Current:
      return ui::state::SyncState::Current;
    case State::Syncing:
      return ui::state::SyncState::Syncing;
    case State::Paused:
      return ui::state::SyncState::Paused;
    case State::Error:
      return ui::state::SyncState::Error;
    case State::SignedOut:
      return ui::state::SyncState::SignedOut;
  }
  return ui::state::SyncState::Current;
}

}  // namespace

std::filesystem::path plikant_config_dir() {
  std::filesystem::path base;
  if (const char* appdata = std::getenv("APPDATA"))
    base = appdata;
  else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"))
    base = xdg;
  else if (const char* home = std::getenv("HOME"))
    base = std::filesystem::path(home) / ".config";
  else
    base = std::filesystem::temp_directory_path();
  const auto folder = base / "zel";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

bool file_lock_held(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  // An open-file-description lock meets the agent's lock whether it holds it in another process
  // or through another descriptor of this one; closing the descriptor gives ours up at once.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  const bool held = ::fcntl(fd, F_OFD_SETLK, &whole) != 0;
  ::close(fd);
  return held;
}

bool plikant_agent_running() {
  return file_lock_held(plikant_config_dir() / "plikant-agent.lock");
}

Config read_plikant_config(const std::filesystem::path& file) {
  return read_record<Config>(file).value_or(Config{});
}

Config load_plikant_config() {
  return read_plikant_config(plikant_config_dir() / "plikant.json");
}

std::optional<Status> read_plikant_status(const std::filesystem::path& file) {
  return read_record<Status>(file);
}

std::optional<Status> load_plikant_status() {
  return read_plikant_status(plikant_config_dir() / "plikant-stav.json");
}

ui::state::SyncAppState read_sync_app(const std::filesystem::path& folder) {
  const Config config = read_plikant_config(folder / "plikant.json");
  const std::optional<Status> status = read_plikant_status(folder / "plikant-stav.json");
  const bool running = file_lock_held(folder / "plikant-agent.lock");
  ui::state::SyncAppState out;
  ui::state::SyncConfig kept;
  for (const auto& library : config.libraries)
    kept.libraries.push_back({library.key, library.name, library.path, false});
  out.config = std::move(kept);
  if (status) {
    ui::state::SyncStatus s;
    s.state = state_of(status->state);
    s.agent_running = running;
    for (const auto& library : status->libraries)
      s.libraries.push_back({library.key, library.error, library.last});
    out.status = std::move(s);
  }
  out.agent_running = running;
  return out;
}

}  // namespace zel_app::sync
