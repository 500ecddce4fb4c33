#pragma once
// The settings merge: the source's settings part is kept when it holds settings the model does
// not, and a save merges it with the settings built from the model.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx {

// Where the root's content begins and ends, and its top-level elements with their byte ranges.
struct SettingsScan {
  struct Element {
    std::string name;
    std::size_t begin = 0, end = 0;
  };
  std::size_t content_begin = 0, content_end = 0;
  std::vector<Element> elements;
};

std::optional<SettingsScan> scan_settings(std::string_view text);
// The reader's keeping rule: true when some top-level setting is one the model does not hold.
bool settings_has_unmodelled(std::string_view bytes);
// The range of the compatibility-mode setting in a "w:compat" text.
std::optional<std::pair<std::size_t, std::size_t>> find_compat_mode(std::string_view text);
// The kept "w:compat" with the built one's compatibility mode; none when it cannot be placed.
std::optional<std::string> merge_compat(std::string_view kept, std::string_view built);
// The kept source settings with the model's own in place of those it holds; the built text
// whenever the two do not merge.
std::string merge_settings(const scrivlane_doc::Document& doc, std::string built);

}  // namespace scrivlane_docx
