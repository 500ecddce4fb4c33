#pragma once

// The tasks on the UI thread that keep the root state fed: the net event pump
// and the timers. Each holds only a weak handle and ends quietly once the root
// state or the app is gone.

#include <functional>
#include <optional>
#include <string>

#include "lib/ui/app.h"
#include "zel/app/calls/session.h"
#include "zel/model/net/engine.h"

namespace zel_app::ui::state {

class Zel;

// Starts the net event pump, the typing expiry, the minute and second timers,
// the presence task and the recorder poll.
void start_root_tasks(const zel_model::net::NetHandle& net, ::ui::Context<Zel>& cx);

// Starts a joined call's event pump and its tick, which end once `session` is no longer the current one.
void start_call_tasks(std::shared_ptr<::ui::Channel<calls::CallSeamEvent>::Receiver> events,
                      std::uint64_t session,
                      ::ui::Context<Zel>& cx);

// The start-up question about the user: its answer is stored once; a failure changes nothing.
void start_core_me_fetch(std::function<std::optional<std::string>()> fetch, ::ui::Context<Zel>& cx);

// Removes typing indications 4 whole seconds old or older; true when one went.
bool expire_typing(Zel& zel, ::ui::Clock::time_point now);

}  // namespace zel_app::ui::state
