#include "zel/app/ui/menu_entry.h"

#include <spdlog/spdlog.h>

#include "zel/app/commands/registry.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

core_ui::popup::menu::Item menu_entry(std::string_view command,
                                      json::Value params,
                                      std::optional<std::string> label,
                                      std::optional<Icon> icon,
                                      ::ui::WeakEntity<state::Zel> root) {
  core_ui::popup::menu::Item item;
  if (!label) {
    for (const auto& row : commands::table()) {
      if (row.id == command) {
        label = tr(row.label);
        break;
      }
    }
  }
  item.label = label.value_or(std::string(command));
  if (icon)
    item.icon = std::string(icon_path(*icon));
  item.on_click = [id = std::string(command), params = std::move(params), root](
                      const ::ui::ClickEvent&, ::ui::Window& window, ::ui::App& app) {
    auto strong = root.upgrade();
    if (!strong)
      return;
    if (auto answer = commands::execute(id, params, *strong, window, app); !answer)
      spdlog::warn("{}: {}", id, answer.error());
  };
  return item;
}

json::Value space_params(std::int64_t space) {
  json::Value params = json::Value::object();
  params["space"] = static_cast<long long>(space);
  return params;
}

}  // namespace zel_app::ui
