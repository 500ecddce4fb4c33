#pragma once

// The game page's own calls to the server, made outside the command queue:
// API reads for the page's protocol handler and the report that a game is over.
// Each builds a fresh agent and an authorised request, and neither touches the
// server once the device session has ended.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/access.h"

namespace zel_model::net {

// A request of the game page that got no usable reply.
struct GameRequestError {
  std::optional<int> status;  // set for a reply with a status of 400 to 599
  std::string text;           // the description of the failure
};

// GET "{base}{path}" ("/api/games/{}/lines?after={}"): the body, at most 64 MiB,
// or a failure text; "sign-in expired" without a request once the session has ended.
std::expected<std::string, std::string> game_api_get(const core_client::access::Access& access,
                                                     std::string_view path);

// The text of a failed request; a refusal with 401 first renews the token, so
// that the page's next request can succeed.
std::string game_api_failure(const core_client::access::Access& access, const GameRequestError& error);

// What the game-end report needs, moved whole into its thread.
struct GameEnd {
  core_client::access::Access access;
  std::uint64_t game = 0;
};

// POSTs {} to "{base}/api/games/{game}/end" and drops whatever comes back.
void report_game_end(GameEnd job);
// The same on a thread of its own, so that closing a game window never waits.
void start_game_end(GameEnd job);

}  // namespace zel_model::net
