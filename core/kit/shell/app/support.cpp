#include "core/kit/shell/app/support.h"

#include "lib/logging/logging.h"

namespace core_shell::app::support {

std::string server_base(const std::vector<std::string>&, std::string_view built_in) {
  while (built_in.ends_with('/'))
    built_in.remove_suffix(1);
  return std::string(built_in);
}

void hand_over_update_at_quit(UpdateState& update, bool relaunch) {
  if (!update.has_staged_release())
    return;
  if (auto launched = update.launch_updater(relaunch); !launched) {
    logging::event(logging::Level::Error, "core_shell::app::support", "the update could not be handed over",
                   {{"error", launched.error()}});
  }
}

}  // namespace core_shell::app::support
