#pragma once

// Telling the service whether the user is at the computer: a sample of the
// time since the desktop's last input becomes {"t":"idle"} or {"t":"active"}
// on the live socket, only when the state changes.

#include <cstdint>

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

struct IdleSample {
  bool known = false;  // the system answered
  std::uint64_t idle_seconds = 0;
};

// Five minutes without input is idle; an unknown sample is active.
inline constexpr std::uint64_t kIdleAfterSeconds = 300;

// The idle seconds between two readings of a 32-bit millisecond tick counter that may have wrapped once.
std::uint64_t idle_seconds_between(std::uint32_t last_input_tick, std::uint32_t now_tick);

// Records the new state and sends its frame; false when the state did not change.
bool presence_update(state::Zel& zel, IdleSample sample);

}  // namespace zel_app::ui
