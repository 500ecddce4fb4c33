#pragma once

// Menu entries that run a command of the command table by its dotted name
// with JSON arguments, as the rail's, the strip's and the space menus do.

#include <optional>
#include <string>
#include <string_view>

#include "core/kit/ui/menu.h"
#include "lib/json/value.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Without a label of its own the entry shows the command table's label, translated. A released root
// state makes the entry do nothing; a refused command is logged.
core_ui::popup::menu::Item menu_entry(std::string_view command,
                                      json::Value params,
                                      std::optional<std::string> label,
                                      std::optional<Icon> icon,
                                      ::ui::WeakEntity<state::Zel> root);

// {"space": id}.
json::Value space_params(std::int64_t space);

}  // namespace zel_app::ui
