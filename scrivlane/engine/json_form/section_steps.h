#pragma once
// Page-layout steps over the sections a selection touches: the column layout and the note
// settings, each answering with the JSON value of the caret's section.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {
class EditSession;
}

namespace scrivlane_engine::json_form {

// The sections whose ranges the selection touches, ascending; the caret's section when it is
// collapsed. A selection outside the main text stands in the last section.
std::vector<std::size_t> selected_section_indices(const EditSession& session);
scrivlane_doc::SectionProps current_section_props(const EditSession& session);

struct ColumnsRequest {
  std::uint32_t count = 1;
  float space = 36;
  bool separator = false;
  std::vector<std::pair<float, float>> widths;  // width and space after
};

// A code of 255 (or one past the enumeration) and an absent start number leave that setting as it is.
struct NotePropsRequest {
  std::uint8_t pos = 255, numFmt = 255, numRestart = 255;
  std::optional<std::uint32_t> numStart;
};

json::Value apply_columns(EditSession& session, const ColumnsRequest& request);
json::Value apply_note_props(EditSession& session,
                             scrivlane_doc::NoteKind kind,
                             const NotePropsRequest& request);

}  // namespace scrivlane_engine::json_form
