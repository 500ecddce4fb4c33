#include "zel/app/nit/links.h"

#include <limits>
#include <vector>

namespace zel_app::nit {

namespace {

bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::int64_t> parse_link_id(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    const int digit = c - '0';
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
      return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<OpenLink> parse_open_link(std::string_view text) {
  text = trimmed(text);
  constexpr std::string_view kScheme = "zel://";
  if (!text.starts_with(kScheme))
    return std::nullopt;
  text.remove_prefix(kScheme.size());
  std::vector<std::string_view> segments;
  for (;;) {
    const std::size_t slash = text.find('/');
    segments.push_back(text.substr(0, slash));
    if (slash == std::string_view::npos)
      break;
    text.remove_prefix(slash + 1);
  }
  if (segments.size() == 2) {
    auto id = parse_link_id(segments[1]);
    if (!id)
      return std::nullopt;
    if (segments[0] == "space")
      return SpaceLink{*id};
    if (segments[0] == "team")
      return TeamLink{*id};
    if (segments[0] == "thread")
      return ThreadLink{*id};
    if (segments[0] == "person")
      return PersonLink{*id};
    return std::nullopt;
  }
  if (segments.size() == 4 && segments[0] == "thread" && segments[2] == "message") {
    auto thread = parse_link_id(segments[1]);
    auto message = parse_link_id(segments[3]);
    if (thread && message)
      return MessageLink{*thread, *message};
  }
  return std::nullopt;
}

}  // namespace zel_app::nit
