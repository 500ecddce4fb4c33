#pragma once

// The shell kit's share of the client's start: the catalogues and the language,
// the `frame` actions the action registry knows by name from process start,
// and the asset source that layers the application's assets over the icons.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/i18n.h"
#include "lib/ui/assets.h"
#include "lib/ui/keymap.h"

namespace core_shell::frame {

// Window-frame actions without data. Nothing binds keys to them or handles
// them here; the application's own command table does.
UI_ACTION(ZoomIn, "frame::ZoomIn")
UI_ACTION(Cmd2, "frame::Cmd2")
UI_ACTION(Cmd3, "frame::Cmd3")
UI_ACTION(ZoomOut, "frame::ZoomOut")
UI_ACTION(ZoomReset, "frame::ZoomReset")
UI_ACTION(Cmd0, "frame::Cmd0")
UI_ACTION(Cmd1, "frame::Cmd1")
UI_ACTION(OpenKeys, "frame::OpenKeys")
UI_ACTION(CheckUpdates, "frame::CheckUpdates")
UI_ACTION(ReportProblem, "frame::ReportProblem")
UI_ACTION(GiveFeedback, "frame::GiveFeedback")
UI_ACTION(FocusSearch, "frame::FocusSearch")
UI_ACTION(Dismiss, "frame::Dismiss")
UI_ACTION(OpenSettings, "frame::OpenSettings")

}  // namespace core_shell::frame

namespace core_shell {

// Registers the kit's catalogues that the application needs (those of the
// fallback language and of the application's languages), then the
// application's, sets the fallback, and takes the chosen language from
// "window.txt" in the application's configuration folder (cleared when the
// file or its entry is missing). Reports nothing.
void start_kit(std::string_view fallback,
               std::string_view app_name,
               std::span<const core_i18n::CatalogSource> app);

// The application's asset source: its own sources first, then the kit's icons,
// then the component library's default icons.
class ShellAssets final : public ui::AssetSource {
 public:
  explicit ShellAssets(std::vector<std::shared_ptr<ui::AssetSource>> sources,
                       std::shared_ptr<ui::AssetSource> kit_icons = nullptr,
                       std::shared_ptr<ui::AssetSource> default_icons = nullptr);

  // A source that fails is passed over; an error of the kit's icons is returned; an empty
  // path nobody has is nothing rather than an error.
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(
      std::string_view path) override;
  // Every source's paths under the prefix, sorted, each once.
  std::expected<std::vector<std::string>, std::string> list(std::string_view prefix) override;

 private:
  std::vector<std::shared_ptr<ui::AssetSource>> sources_;
  std::shared_ptr<ui::AssetSource> kit_icons_;
  std::shared_ptr<ui::AssetSource> default_icons_;
};

}  // namespace core_shell
