#pragma once
// Content controls (marks in paragraph text, or wraps around tables, rows and cells) and the
// editable ranges of a protected document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_doc {

struct ControlMark {
  enum class Kind : std::uint8_t { ParaStart, TableStart, ParaEnd, TableEnd };
  Kind kind = Kind::ParaStart;
  std::size_t block = 0;
  std::uint64_t off = 0;                    // paragraph marks only
  const ContentControl* control = nullptr;  // starts only
  std::size_t open_index = 0;               // table starts: place in the table's `open` list
  bool is_start() const { return kind == Kind::ParaStart || kind == Kind::TableStart; }
  bool in_paragraph() const { return kind == Kind::ParaStart || kind == Kind::ParaEnd; }
};

struct ControlPair {
  std::size_t start = 0, end = 0, level = 0;
};

struct ControlPairing {
  std::vector<ControlPair> pairs;  // in the order their ends occur
  std::vector<std::size_t> unpaired;
};

struct ControlRange {
  ContentControl control;
  Pos start, end;
  std::size_t level = 0;
};

struct PermRange {
  std::string group, editor;
  std::uint32_t id = 0;
  Pos start, end;
};

// A paragraph mark or a table mark to remove.
struct ParaMarkRef {
  BlockPath path;
  std::uint64_t off = 0;
};
struct TableMarkRef {
  BlockPath path;
  std::size_t position = 0;
  bool start = true;
};

// A content-control mark that a range deletion must keep.
struct KeptMark {
  BlockPath path;
  std::uint64_t off = 0;
  bool operator==(const KeptMark&) const = default;
  auto operator<=>(const KeptMark&) const = default;
};

std::vector<ControlMark> control_marks(const BlockList& list);
ControlPairing pair_control_marks(const std::vector<ControlMark>& marks);
std::vector<ControlRange> block_controls(const Document& doc, StoryRef story);
std::optional<ControlRange> control_at(const Document& doc, const Pos& pos);
Pos skip_block_control_marks(const Document& doc, const Pos& pos);
ContentControl* control_object_at(Document& doc, const Pos& pos);
std::string control_text(const Document& doc, const ControlRange& range);
std::size_t count_editable_controls(const Document& doc,
                                    const std::vector<StoryRef>& stories,
                                    std::size_t start);
void strip_unpaired_control_marks(std::vector<Block>& blocks);
std::size_t remove_control_marks(Document& doc,
                                 StoryRef story,
                                 std::vector<ParaMarkRef> para_marks,
                                 std::vector<TableMarkRef> table_marks);
std::vector<PermRange> permission_ranges(const Document& doc);
bool is_everyone_group(std::string_view group);

// The content-control marks in [s, e) whose partner lies outside, which a deletion keeps.
std::vector<KeptMark> kept_control_marks(const Document& doc, const Pos& s, const Pos& e);

}  // namespace scrivlane_doc
