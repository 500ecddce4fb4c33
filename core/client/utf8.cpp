#include "core/client/utf8.h"

#include "lib/base/utf8.h"

namespace core_client {

std::string_view trim_white(std::string_view text) {
  return base::utf8::trim(text);
}

std::vector<std::string_view> split_white(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t here = at;
    if (base::utf8::is_white_space(base::utf8::next(text, at))) {
      if (start != std::string_view::npos)
        words.push_back(text.substr(start, here - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = here;
    }
  }
  if (start != std::string_view::npos)
    words.push_back(text.substr(start));
  return words;
}

std::string lossy_utf8(std::string_view bytes) {
  return base::utf8::repair(bytes);
}

bool valid_utf8(std::string_view text) {
  return base::utf8::valid(text);
}

}  // namespace core_client
