#pragma once
// The engine keeps a table of contents as one complete field at the end of its heading paragraph,
// followed by the entry paragraphs; packages spread it over the entries instead. These put it
// back, and find it for the writers.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx {

// True when the instruction's first word is TOC in any ASCII letter case.
bool is_toc_instruction(std::string_view instr);

// Moves a table-of-contents field that starts the block at `index` (spread over the entry
// paragraphs, or complete with an empty result) to the end of the paragraph before it. All edits
// or none.
void repair_toc_field(scrivlane_doc::BlockList& blocks, std::size_t index);

// The first and last block of the table of contents the engine recognises: a paragraph holding a
// complete TOC field with an empty result, and the entry paragraphs right after it.
std::optional<std::pair<std::size_t, std::size_t>> find_toc_range(const scrivlane_doc::BlockList& blocks);

// The body fix-ups of a freshly read document: hyperlink styles dropped inside TOC fields, the
// "Table of Contents" content control unwrapped when the field inside it can be repaired, and every
// heading's TOC field repaired.
void fix_up_toc(scrivlane_doc::Document& document);

}  // namespace scrivlane_docx
