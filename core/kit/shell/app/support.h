#pragma once

// Two small start and quit steps of the application: the service's base
// address, and handing a staged update to the updater when the client quits.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace core_shell::app::support {

// The built-in base address without its trailing "/" ("" for one made only of "/").
// The argument list does not change it.
std::string server_base(const std::vector<std::string>& args, std::string_view built_in);

// What the quit step needs of the application's updates.
class UpdateState {
 public:
  virtual ~UpdateState() = default;
  virtual bool has_staged_release() const = 0;
  // Starts the updater for the staged release ("relaunch" or "stay"); at most
  // one launch runs at a time, a call meanwhile returns at once without an error.
  virtual std::expected<void, std::string> launch_updater(bool relaunch) = 0;
};

// Starts the updater for a staged release; a failure is logged, never reported.
void hand_over_update_at_quit(UpdateState& update, bool relaunch);

}  // namespace core_shell::app::support
