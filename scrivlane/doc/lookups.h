#pragma once
// Small look-ups of the document model for paragraph layout, field layout and the clean-up of
// story parts.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/form_fields.h"
#include "scrivlane/doc/objects.h"
#include "scrivlane/doc/story.h"
#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {

// Which indents the style chain sets from its most derived numbering style onward.
struct ChainIndents {
  bool left = false;
  bool first = false;
  bool operator==(const ChainIndents&) const = default;
};

// A list level's indents give way to these: layout uses the level's left (first-line) indent only
// when neither the paragraph nor `left` (`first`) sets one.
ChainIndents indents_after_numbering(const StyleSheet& sheet, std::string_view style);

// The form-field data of a field object that carries form text; none for anything else.
std::optional<FormFieldData> field_form_data(const InlineObject& object);

// Removes, in id order, every text-box story whose id is not referenced (ids that are unset
// reference nothing) and hands them back; stories of other kinds stay.
std::vector<std::pair<std::uint32_t, Part>> take_unreferenced_text_boxes(
    std::map<std::uint32_t, Part>& parts,
    std::span<const std::optional<std::uint32_t>> referenced);

}  // namespace scrivlane_doc
