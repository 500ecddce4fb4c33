#include "scrivlane/formats/link_definitions.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "scrivlane/formats/markdown_lines.h"

namespace scrivlane_formats {
namespace {

bool blank(std::string_view line) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
  const auto n = std::int32_t(line.size());
  for (std::int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !u_isUWhiteSpace(c))
      return false;
  }
  return true;
}

bool thematic_break(std::string_view rest) {
  char marker = 0;
  std::size_t count = 0;
  for (char c : rest) {
    if (c == ' ' || c == '\t')
      continue;
    if (c != '*' && c != '-' && c != '_')
      return false;
    if (marker && c != marker)
      return false;
    marker = c;
    ++count;
  }
  return count >= 3;
}

}  // namespace

bool LinkDefinitionScan::keep_line(std::string_view line) {
  std::size_t indent = line.find_first_not_of(" \t");
  std::string_view rest = indent == std::string_view::npos ? std::string_view() : line.substr(indent);
  std::size_t spaces = 0;
  while (spaces < line.size() && line[spaces] == ' ')
    ++spaces;

  if (spaces < 4) {
    auto opener = markdown_fence_opener(rest);
    if (fence.marker) {
      if (!opener || opener->marker != *fence.marker || opener->run < fence.run)
        return true;
      std::string_view after = rest.substr(opener->run);
      if (after.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos)
        return true;
      fence = {};
      may_start = true;
      return true;
    }
    if (opener) {
      fence = {opener->marker, opener->run};
      return true;
    }
  } else if (fence.marker) {
    return true;
  }

  if (may_start) {
    if (auto definition = markdown_link_definition(line)) {
      definitions.emplace(std::move(definition->label), std::move(definition->destination));
      return false;
    }
  }
  if (blank(line)) {
    may_start = true;
    return true;
  }
  if (markdown_atx_heading(rest)) {
    may_start = true;
    return true;
  }
  may_start = thematic_break(rest);
  return true;
}

}  // namespace scrivlane_formats
