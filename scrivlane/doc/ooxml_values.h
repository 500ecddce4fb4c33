#pragma once
// Attribute values of OOXML run and paragraph content that the readers convert to model values (and
// the ligature value, which the writer also writes back). Every conversion compares the text byte
// for byte and never fails: an unknown value gives the stated fallback.

#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/objects.h"
#include "scrivlane/doc/props.h"

namespace scrivlane_doc {

// `w:highlight`; an unknown colour is no highlight.
Highlight highlight_from_ooxml(std::string_view text);

// `w14:ligatures`: "none", "all", or the set flags in camel case ("standardContextual").
std::string ligatures_to_text(const Ligatures& ligatures);
// Exactly the texts `ligatures_to_text` writes.
std::optional<Ligatures> ligatures_from_text(std::string_view text);

// `w:alignment` and `w:relativeTo` of a positional tab.
std::optional<HAlign> ptab_align_from_ooxml(std::string_view text);
std::optional<PTabRelativeTo> ptab_relative_from_ooxml(std::string_view text);

// `w:combineBrackets` of `w:eastAsianLayout`, surrounding white space ignored.
std::optional<CombineBrackets> combine_brackets_from_ooxml(std::string_view text);

// The run holding a note separator (`w:separator`) or continuation separator, kept as markup so
// that the writer puts it back unchanged.
InlineObject note_separator_object(bool continuation);

}  // namespace scrivlane_doc
