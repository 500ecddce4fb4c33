#pragma once

#include <memory>

#include "tests/service/demo/organisation.h"
#include "tests/service/service.h"

namespace demo {

// The REST interface of the demo organisation: what the client reads at start,
// the pages of spaces and threads, people's pictures, and messages written.
// A chat answers `chat_page` messages at a time.
void register_demo_routes(test_service::Service& service,
                          std::shared_ptr<Organisation> organisation,
                          std::size_t chat_page = 40);

}  // namespace demo
