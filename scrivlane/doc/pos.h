#pragma once
// Positions: a story, a path of block indices down through nested tables, and a byte offset.

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scrivlane/doc/edit_error.h"

namespace scrivlane_doc {

// b0, then (row, cell, block) for each table entered: 1 + 3k entries. The empty path stands for
// block 0 of the story.
struct BlockPath {
  std::vector<std::uint32_t> entries;

  BlockPath() = default;
  BlockPath(std::initializer_list<std::uint32_t> e) : entries(e) {}
  explicit BlockPath(std::vector<std::uint32_t> e) : entries(std::move(e)) {}

  static BlockPath from_index(std::uint32_t i) { return BlockPath{i}; }
  BlockPath with_last(std::uint32_t i) const;
  BlockPath child(std::uint32_t i) const;
  // The path of the table around the last block, with the row and cell holding it.
  std::optional<std::tuple<BlockPath, std::uint32_t, std::uint32_t>> enclosing_cell() const;
  // Entries joined by "/".
  std::string text() const;

  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  std::uint32_t last() const { return entries.empty() ? 0 : entries.back(); }
  // Tables around the block.
  std::size_t tables_around() const { return entries.empty() ? 0 : (entries.size() - 1) / 3; }
  bool well_formed() const { return entries.empty() || (entries.size() - 1) % 3 == 0; }
  bool starts_with(const BlockPath& prefix) const;

  bool operator==(const BlockPath&) const = default;
  // Entry by entry as unsigned numbers; a prefix comes first (document order).
  std::strong_ordering operator<=>(const BlockPath& o) const { return entries <=> o.entries; }
};

struct Pos {
  StoryRef story;
  BlockPath path;
  std::uint64_t off = 0;

  static Pos in_body(std::uint32_t block, std::uint64_t off) {
    return Pos{StoryRef::body(), BlockPath{block}, off};
  }
  // Both positions, the earlier first; equal positions keep their order.
  static std::pair<Pos, Pos> ordered(const Pos& a, const Pos& b);

  bool operator==(const Pos&) const = default;
  auto operator<=>(const Pos&) const = default;
};

}  // namespace scrivlane_doc
