#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The Markdown reader's pass that takes link reference definitions out of the text before the
// block parser sees it, where a definition may begin: outside fenced code, not inside a paragraph.
namespace scrivlane_formats {

using LinkDefinitions = std::map<std::string, std::string>;  // label to destination

struct FenceState {
  std::optional<char> marker;  // the open block's marker, none when no block is open
  std::size_t run = 0;
};

struct LinkDefinitionScan {
  FenceState fence;
  bool may_start = true;
  LinkDefinitions definitions;

  // Called once per line, in order, without its line feed; false removes the line.
  bool keep_line(std::string_view line);
};

}  // namespace scrivlane_formats
