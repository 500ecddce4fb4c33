#pragma once

#include <string_view>

#include "zel/model/conversation.h"

namespace bench_records {

// Reads a conversation reply with nlohmann-json, the usual way: parse into its value tree, then
// convert into the records. Gives the number of messages read, counting nested ones.
std::size_t nlohmann_typed_read(std::string_view text);

}  // namespace bench_records
