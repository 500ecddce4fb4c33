#pragma once

#include <cstddef>
#include <string>

namespace bench_records {

// The text of one "/api/threads/{}" reply holding `messages` messages, with reactions, files,
// link previews, quotes, nested tails, calls, polls and server-driven screens spread among them.
// The same count always gives the same text.
std::string conversation_reply(std::size_t messages);

}  // namespace bench_records
