#pragma once

// Every place where a loaded message is shown: the open thread, the open
// space's page, the popped-out chats and the loaded replies. A change to a
// message reaches every copy.

#include <functional>

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

// Calls `f` on every shown message and on the messages it holds (its replies), depth first.
void for_each_shown_message(Zel& zel, const std::function<void(zel_model::Msg&)>& f);

// The shown copies of one message id.
void for_each_copy(Zel& zel, std::int64_t id, const std::function<void(zel_model::Msg&)>& f);

// The messages of the open space's page in the order the views show them.
std::vector<const zel_model::Msg*> detail_messages(const SpaceDetail& detail);

}  // namespace zel_app::ui::state
