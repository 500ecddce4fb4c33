#include "zel/app/tasks/window_ops.h"

#include "lib/logging/logging.h"
#include "zel/app/commands/registry.h"

namespace zel_app::tasks {

namespace {
constexpr std::string_view kTarget = "zel_app::ui::net_bridge";
}

void run_slash_command(const ui::state::Zel& zel,
                       std::string id,
                       json::Value params,
                       ::ui::Context<ui::state::Zel>& cx) {
  if (!zel.main_window)
    return;
  auto root = cx.weak_entity();
  cx->defer_in(*zel.main_window,
               [root, id = std::move(id), params = std::move(params)](::ui::Window& window, ::ui::App& app) {
                 auto entity = root.upgrade();
                 if (!entity)
                   return;
                 auto answer = commands::execute(id, params, *entity, window, app);
                 if (!answer)
                   logging::event(logging::Level::Warn, kTarget, "slash command: " + answer.error());
               });
}

}  // namespace zel_app::tasks
