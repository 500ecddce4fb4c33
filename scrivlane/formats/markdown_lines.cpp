#include "scrivlane/formats/markdown_lines.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace scrivlane_formats {
namespace {

bool space_or_tab(char c) {
  return c == ' ' || c == '\t';
}
bool ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && ascii_space(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && ascii_space(s.back()))
    s.remove_suffix(1);
  return s;
}

std::string normalize_label(std::string_view label) {
  std::string collapsed;
  for (char c : label) {
    if (ascii_space(c)) {
      if (!collapsed.empty() && collapsed.back() != ' ')
        collapsed.push_back(' ');
    } else {
      collapsed.push_back(c);
    }
  }
  while (!collapsed.empty() && collapsed.back() == ' ')
    collapsed.pop_back();
  std::string out;
  icu::UnicodeString::fromUTF8(collapsed).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

}  // namespace

std::optional<FenceOpener> markdown_fence_opener(std::string_view text) {
  if (text.empty() || (text[0] != '`' && text[0] != '~'))
    return std::nullopt;
  char marker = text[0];
  std::size_t run = text.find_first_not_of(marker);
  if (run == std::string_view::npos)
    run = text.size();
  if (run < 3)
    return std::nullopt;
  if (marker == '`' && text.find('`', run) != std::string_view::npos)
    return std::nullopt;
  return FenceOpener{marker, run};
}

std::optional<AtxHeading> markdown_atx_heading(std::string_view text) {
  std::size_t level = 0;
  while (level < text.size() && text[level] == '#')
    ++level;
  if (level < 1 || level > 6)
    return std::nullopt;
  if (level < text.size() && !space_or_tab(text[level]))
    return std::nullopt;
  return AtxHeading{int(level), std::string(trim_ascii(text.substr(level)))};
}

std::optional<LinkDefinition> markdown_link_definition(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && i < 4 && ascii_space(line[i]))
    ++i;
  if (i >= 4 || i >= line.size() || line[i] != '[')
    return std::nullopt;
  ++i;
  std::size_t label_start = i;
  if (i < line.size() && line[i] == '^')
    return std::nullopt;
  while (i < line.size() && line[i] != ']') {
    if (line[i] == '\\') {
      i += 2;
      continue;
    }
    if (line[i] == '[')
      return std::nullopt;
    ++i;
  }
  if (i >= line.size())
    return std::nullopt;
  std::string_view label = line.substr(label_start, i - label_start);
  ++i;
  if (i >= line.size() || line[i] != ':')
    return std::nullopt;
  ++i;
  while (i < line.size() && ascii_space(line[i]))
    ++i;
  std::string_view destination;
  if (i < line.size() && line[i] == '<') {
    auto close = line.find('>', i + 1);
    if (close == std::string_view::npos)
      return std::nullopt;
    destination = line.substr(i + 1, close - i - 1);
    i = close + 1;
  } else {
    std::size_t start = i;
    while (i < line.size() && !ascii_space(line[i]))
      ++i;
    destination = line.substr(start, i - start);
  }
  std::string_view rest = trim_ascii(line.substr(std::min(i, line.size())));
  if (!rest.empty()) {
    if (rest.size() == 1)
      return std::nullopt;
    char open = rest.front();
    char close = open == '(' ? ')' : open;
    if ((open != '"' && open != '\'' && open != '(') || rest.back() != close)
      return std::nullopt;
  }
  std::string normalized = normalize_label(label);
  if (normalized.empty() || destination.empty())
    return std::nullopt;
  return LinkDefinition{normalized, std::string(destination)};
}

}  // namespace scrivlane_formats
