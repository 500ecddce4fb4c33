#include "core/kit/shell/kit.h"

#include <algorithm>

#include "core/kit/ui/icon_assets.h"
#include "core/kit/ui/placement.h"
#include "lib/platform/paths.h"
#include "lib/widgets/icon.h"

namespace core_shell {

void start_kit(std::string_view fallback,
               std::string_view app_name,
               std::span<const core_i18n::CatalogSource> app) {
  const auto settings = core_ui::placement::read_window_settings(platform::config_dir(app_name));
  core_i18n::start(app, fallback,
                   settings.language ? std::optional<std::string_view>(*settings.language) : std::nullopt);
}

ShellAssets::ShellAssets(std::vector<std::shared_ptr<ui::AssetSource>> sources,
                         std::shared_ptr<ui::AssetSource> kit_icons,
                         std::shared_ptr<ui::AssetSource> default_icons)
    : sources_(std::move(sources)),
      // The kit has no icons of its own beyond the component library's yet.
      kit_icons_(kit_icons ? std::move(kit_icons) : core_ui::icons::kit_icon_source()),
      default_icons_(default_icons ? std::move(default_icons) : widgets::icon_source()) {}

std::expected<std::optional<std::span<const std::uint8_t>>, std::string> ShellAssets::load(
    std::string_view path) {
  for (const auto& source : sources_) {
    auto found = source->load(path);
    if (found && *found)
      return found;
  }
  auto kit = kit_icons_->load(path);
  if (!kit || *kit)
    return kit;
  if (path.empty())
    return std::nullopt;
  auto fallback = default_icons_->load(path);
  if (fallback && *fallback)
    return fallback;
  return std::unexpected("no asset at " + std::string(path));
}

std::expected<std::vector<std::string>, std::string> ShellAssets::list(std::string_view prefix) {
  std::vector<std::string> paths;
  for (const auto& source : {default_icons_, kit_icons_}) {
    auto listed = source->list(prefix);
    if (listed)
      paths.insert(paths.end(), listed->begin(), listed->end());
  }
  for (const auto& source : sources_) {
    auto listed = source->list(prefix);
    if (!listed)
      return std::unexpected(listed.error());
    paths.insert(paths.end(), listed->begin(), listed->end());
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace core_shell
