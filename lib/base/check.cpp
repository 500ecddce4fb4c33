#include "lib/base/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace base {

void check_failed(std::string_view condition, const char* file, int line, std::string_view message) {
  std::string text =
      std::string(file) + ":" + std::to_string(line) + ": check failed: " + std::string(condition);
  if (!message.empty())
    text += ": " + std::string(message);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace base
