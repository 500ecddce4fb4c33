#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Line tests of the Markdown reader.
namespace scrivlane_formats {

struct FenceOpener {
  char marker = '`';  // a backtick or a tilde
  std::size_t run = 0;
};
// A run of at least three backticks (with no backtick later on the line) or tildes at the start.
std::optional<FenceOpener> markdown_fence_opener(std::string_view text);

struct AtxHeading {
  int level = 0;
  std::string text;
};
// One to six "#" followed by a space, a tab or the end.
std::optional<AtxHeading> markdown_atx_heading(std::string_view text);

struct LinkDefinition {
  std::string label;  // white space runs made one space, trimmed, lower case
  std::string destination;
};
// A link reference definition: [label]: destination "optional title".
std::optional<LinkDefinition> markdown_link_definition(std::string_view line);

}  // namespace scrivlane_formats
