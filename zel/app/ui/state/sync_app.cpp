#include "zel/app/ui/state/sync_app.h"

#include "core/i18n/i18n.h"

namespace zel_app::ui::state {

namespace {

// The catalogue's text with the value in its placeholder, else the English text with it in place of "{}".
std::string with_value(std::string_view id, const std::string& value) {
  if (auto text = core_i18n::translate(id)) {
    const core_i18n::Arg args[] = {{"0", value}};
    return core_i18n::fill_placeholders(*text, args);
  }
  std::string out(id);
  if (auto at = out.find("{}"); at != std::string::npos)
    out.replace(at, 2, value);
  return out;
}

std::string clock_text(std::int64_t minutes) {
  const std::int64_t m = minutes % 60;
  return std::to_string(minutes / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

std::pair<std::string, bool> status_of(const std::string& key,
                                       const SyncAppState& app,
                                       const std::function<std::int64_t(std::int64_t)>& local_minutes) {
  if (!app.status || !app.status->agent_running)
    return {std::string(core_i18n::tr("Plikant is not running")), true};
  if (app.status->state == SyncState::Paused)
    return {std::string(core_i18n::tr("Sync is paused")), false};
  if (app.status->state == SyncState::SignedOut)
    return {std::string(core_i18n::tr("Plikant: not signed in")), true};
  for (const auto& library : app.status->libraries) {
    if (library.key != key)
      continue;
    if (library.error)
      return {with_value("Synchronizace selhala: {}", *library.error), true};
    if (library.last)
      return {with_value("Synced {}", clock_text(local_minutes(*library.last))), false};
    break;
  }
  return {std::string(core_i18n::tr("Syncing")), false};
}

}  // namespace

std::string sync_key(const LibraryKey& library) {
  if (library.first == 0)
    return "me";
  if (library.first == 1)
    return std::to_string(library.second);
  return "team-" + std::to_string(library.second);
}

std::map<LibraryKey, SyncLine> sync_lines_of(const std::set<LibraryKey>& libraries,
                                             const SyncAppState& app,
                                             const std::function<std::int64_t(std::int64_t)>& local_minutes) {
  std::map<LibraryKey, SyncLine> out;
  if (!app.config)
    return out;
  for (const auto& library : libraries) {
    const std::string key = sync_key(library);
    const SyncLibrary* configured = nullptr;
    for (const auto& candidate : app.config->libraries) {
      if (candidate.key == key) {
        configured = &candidate;
        break;
      }
    }
    if (!configured)
      continue;
    auto [text, warning] = status_of(key, app, local_minutes);
    out[library] = SyncLine{std::move(text), warning, configured->path, configured->flag};
  }
  return out;
}

}  // namespace zel_app::ui::state
