#pragma once

#include <functional>
#include <string>
#include <thread>

namespace base {

// Names the calling thread as tools show it (at most 15 bytes are kept).
void set_thread_name(const std::string& name);

// A std::thread that carries its name from its first instruction.
std::thread spawn_named(std::string name, std::function<void()> body);

}  // namespace base
