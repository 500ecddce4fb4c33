#include "zel/app/ui/presence.h"

namespace zel_app::ui {

std::uint64_t idle_seconds_between(std::uint32_t last_input_tick, std::uint32_t now_tick) {
  return static_cast<std::uint32_t>(now_tick - last_input_tick) / 1000;
}

bool presence_update(state::Zel& zel, IdleSample sample) {
  const bool idle = sample.known && sample.idle_seconds >= kIdleAfterSeconds;
  if (idle == zel.idle)
    return false;
  zel.idle = idle;
  zel_model::net::socket::send_activity(zel.command_sender, !idle);
  return true;
}

}  // namespace zel_app::ui
