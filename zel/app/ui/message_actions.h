#pragma once

// What a message's menu does: edit it, answer it, copy its link.

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/ui/app.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// The first line with visible text, untrimmed, cut to `limit` characters.
std::string excerpt_of(std::string_view body, std::size_t limit);

// Puts the user's own plain message into the conversation composer for editing.
bool start_edit(state::Zel& zel, std::int64_t message, ::ui::Context<state::Zel>& cx);
// The conversation composer answers the message.
void start_reply(state::Zel& zel, std::int64_t message, ::ui::Context<state::Zel>& cx);
// Opens the forward sheet for the message with the first 70 characters of its first line.
void start_forward(state::Zel& zel, std::int64_t message, ::ui::Context<state::Zel>& cx);
// "zel://thread/{}/message/{}" on the clipboard, and the notice "Link copied".
void copy_message_link(state::Zel& zel, std::int64_t message, ::ui::Context<state::Zel>& cx);
// The message among the open conversation's and the open chat's, replies included.
const zel_model::Msg* find_message(const state::Zel& zel, std::int64_t message);
// The thread a loaded message belongs to.
std::optional<std::int64_t> thread_of_message(const state::Zel& zel, std::int64_t message);

}  // namespace zel_app::ui
