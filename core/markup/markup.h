#pragma once

// The light markup of chat messages: a few line prefixes make blocks, a few
// characters make emphasis, code, links, mentions and emoji short names.
// Nothing is ever rejected: what forms no construct stays literal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core_markup {

enum class MarkupStyle : std::uint8_t {
  Plain = 0,
  Bold = 1,
  Italic = 2,
  BoldItalic = 3,
  Strike = 4,
  Code = 5,
  Mention = 6,
  Link = 7,
  Emoji = 8,
};

struct MarkupSpan {
  // What is shown: an emoji's short name without colons, a mention with its '@'.
  std::string text;
  // A link's address or a mention link's id.
  std::optional<std::string> target;
  MarkupStyle style = MarkupStyle::Plain;

  bool operator==(const MarkupSpan&) const = default;
};

struct Paragraph {
  std::vector<MarkupSpan> spans;
  bool operator==(const Paragraph&) const = default;
};
struct Code {
  std::string language;
  std::string body;  // lines joined by LF, not parsed
  bool operator==(const Code&) const = default;
};
struct Quote {
  std::vector<MarkupSpan> spans;
  bool operator==(const Quote&) const = default;
};
struct ListItem {
  std::string marker;  // "•", or the digits and "."
  std::vector<MarkupSpan> spans;
  bool ordered = false;
  bool operator==(const ListItem&) const = default;
};
struct Blank {
  bool operator==(const Blank&) const = default;
};

using MarkupBlock = std::variant<Paragraph, Code, Quote, ListItem, Blank>;

// The blocks of a text in line order; never empty.
std::vector<MarkupBlock> parse(std::string_view text);

// The spans of one line; `outer` is the style of the region it sits in (Plain at the top).
std::vector<MarkupSpan> parse_inline(std::string_view text, MarkupStyle outer = MarkupStyle::Plain);

// Starts with "https://", "http://" or "www." and holds no white space.
bool looks_like_url(std::string_view text);

}  // namespace core_markup
