#pragma once

// The test binary's transport for the process's step recorder. main() installs
// it before any engine starts (the first transport stays for the process), so
// every step of every test arrives here instead of at a server.

#include <cstddef>
#include <string>
#include <vector>

namespace recorder_hook {

// Installs the transport and switches the recorder on.
void install();

// Collects the steps ({"tool":...,"args":...} as sent) that arrive while it lives.
class Steps {
 public:
  Steps();
  ~Steps();
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  // What has arrived once `count` steps are in, or after 30 s at the latest.
  std::vector<std::string> wait_for(std::size_t count);
};

}  // namespace recorder_hook
