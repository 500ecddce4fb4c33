#pragma once
// Blocks (a paragraph or a table) and block lists. Blocks are shared records copied on write:
// a block list holds handles, and a writer un-shares exactly the blocks on the path it changes.
// A block list is itself shared in chunks, so that copying a document or a table costs a handful
// of reference counts, and changing one block copies only its chunk and the chunk index.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scrivlane/doc/lists.h"
#include "scrivlane/doc/para.h"
#include "scrivlane/doc/shared.h"
#include "scrivlane/doc/styles.h"
#include "scrivlane/doc/table_props.h"

namespace scrivlane_doc {

struct Block;
using BlockRef = Shared<Block>;

class BlockList {
  struct Chunk {
    std::vector<BlockRef> items;
    bool operator==(const Chunk&) const = default;
  };
  struct Slot {
    Shared<Chunk> chunk;
    std::uint32_t n = 0;
  };
  struct Index {
    std::vector<Slot> slots;
    std::size_t size = 0;
  };

 public:
  BlockList();
  BlockList(std::initializer_list<BlockRef> blocks);
  explicit BlockList(std::vector<BlockRef> blocks);

  std::size_t size() const { return index_->size; }
  bool empty() const { return index_->size == 0; }
  const BlockRef& operator[](std::size_t i) const;
  const BlockRef& front() const { return (*this)[0]; }
  const BlockRef& back() const { return (*this)[size() - 1]; }

  // The handle at i, after un-sharing the chunk that holds it (not the block itself).
  BlockRef& handle_mut(std::size_t i);
  // The block at i for writing: chunk and block un-shared.
  Block& block_mut(std::size_t i);

  void insert(std::size_t i, BlockRef block);
  void push_back(BlockRef block) { insert(size(), std::move(block)); }
  // Removes the handle at i and returns it.
  BlockRef erase(std::size_t i);
  void clear();
  std::vector<BlockRef> to_vector() const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = BlockRef;
    using difference_type = std::ptrdiff_t;
    using pointer = const BlockRef*;
    using reference = const BlockRef&;
    const_iterator() = default;
    const_iterator(const Index* index, std::size_t slot, std::size_t item)
        : index_(index), slot_(slot), item_(item) {}
    reference operator*() const { return index_->slots[slot_].chunk->items[item_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      auto copy = *this;
      ++*this;
      return copy;
    }
    bool operator==(const const_iterator& o) const { return slot_ == o.slot_ && item_ == o.item_; }

   private:
    const Index* index_ = nullptr;
    std::size_t slot_ = 0, item_ = 0;
  };
  const_iterator begin() const { return {&*index_, 0, 0}; }
  const_iterator end() const { return {&*index_, index_->slots.size(), 0}; }

  // Shared by the same record (equal without a walk).
  bool same(const BlockList& o) const { return index_.same(o.index_); }
  // Identities of every shared record of this list (index, chunks), for sharing checks and
  // memory accounting.
  void collect_identities(std::vector<const void*>& out) const;
  friend bool operator==(const BlockList& a, const BlockList& b);

 private:
  std::pair<std::size_t, std::size_t> locate(std::size_t i) const;
  Shared<Index> index_;
};

struct Cell {
  CellProps props;
  BlockList blocks;
  ControlWrap controls;
  // A new cell: one empty paragraph, every property at its default.
  Cell();
  bool operator==(const Cell&) const = default;
};

struct Row {
  RowProps props;
  std::vector<Cell> cells;
  ControlWrap controls;
  bool operator==(const Row&) const = default;
};

// Which conditional parts of a table style a cell takes (one bit each).
enum class TablePartBit : std::uint8_t {
  WholeTable,
  Band1Vert,
  Band2Vert,
  Band1Horz,
  Band2Horz,
  FirstCol,
  LastCol,
  FirstRow,
  LastRow,
  NeCell,
  NwCell,
  SeCell,
  SwCell
};

struct Table {
  TableProps props;
  std::vector<float> grid;
  std::vector<Row> rows;
  ControlWrap controls;
  bool operator==(const Table&) const = default;

  static constexpr std::size_t kMaxRows = 32767;
  static constexpr std::size_t kMaxColumns = 63;
  static constexpr std::size_t kMaxNesting = 24;

  // A new table of the given size, clamped to 1..32767 rows and 1..63 columns.
  static Table with_size(std::size_t rows, std::size_t cols, float width);
  // 1 for a table whose cells hold no table, plus one per further level (saturating).
  std::size_t nesting_depth() const;

  std::size_t grid_column_of(std::size_t row, std::size_t cell) const;
  std::optional<std::size_t> cell_at_column(std::size_t row, std::size_t column) const;
  std::size_t column_count() const;
  // (top row, number of rows) of the vertically merged cell that the cell belongs to.
  std::optional<std::pair<std::size_t, std::size_t>> cell_extent(std::size_t row, std::size_t cell) const;
  void insert_row(std::size_t at, std::size_t model);
  void remove_row(std::size_t i);
  void insert_column(std::size_t at);
  void remove_column(std::size_t c);

  // Merging and splitting cells; like the operations above, they leave the table unchanged when
  // their preconditions fail.
  void merge_cells_in_row(std::size_t row, std::size_t first, std::size_t last);
  void merge_cells(std::size_t top, std::size_t bottom, std::size_t left, std::size_t right);
  std::vector<std::size_t> divide_cell_columns(std::size_t row, std::size_t cell, std::size_t parts);
  bool split_cell(std::size_t row, std::size_t cell, std::size_t columns, std::size_t rows);
  // The rows from `at` on, moved into a new table.
  Table split_off(std::size_t at);
};

// Conditional style parts of a cell, as a set of `TablePartBit` bits.
std::uint16_t cell_parts(const TableLook& look,
                         std::uint32_t row_band,
                         std::uint32_t col_band,
                         std::size_t row,
                         std::size_t row_count,
                         std::size_t col,
                         std::size_t span,
                         std::size_t col_count);

struct Block {
  std::variant<Paragraph, Table> kind;

  Block() = default;
  Block(Paragraph p) : kind(std::move(p)) {}  // NOLINT: a paragraph is a block
  Block(Table t) : kind(std::move(t)) {}      // NOLINT: a table is a block

  bool is_para() const { return kind.index() == 0; }
  bool is_table() const { return kind.index() == 1; }
  const Paragraph* para() const { return std::get_if<Paragraph>(&kind); }
  Paragraph* para() { return std::get_if<Paragraph>(&kind); }
  const Table* table() const { return std::get_if<Table>(&kind); }
  Table* table() { return std::get_if<Table>(&kind); }

  // Every paragraph of the block in document order, through nested tables (no depth limit).
  void for_each_paragraph(const std::function<void(const Paragraph&)>& f) const;
  // The same for writing; nested blocks are un-shared on the way.
  void for_each_paragraph_mut(const std::function<void(Paragraph&)>& f);
  // Whether a table at depth 16 or more inside (itself counted at `depth`) has a cell.
  bool nests_beyond(std::size_t depth) const;
  bool uses_style(std::string_view name, std::size_t depth) const;
  std::size_t replace_style(std::string_view name,
                            const std::optional<std::string>& replacement,
                            std::size_t depth);

  bool operator==(const Block&) const = default;
};

inline BlockRef make_block(Paragraph p) {
  return BlockRef::make(std::move(p));
}
inline BlockRef make_block(Table t) {
  return BlockRef::make(std::move(t));
}
inline BlockRef make_block(Block b) {
  return BlockRef::make(std::move(b));
}

// The section properties carried by the paragraphs of a run of blocks, copied, in order.
std::vector<SectionProps> collect_section_props(const BlockList& blocks, std::size_t from, std::size_t to);
// Appends `block` to `out` so that no table nests deeper than `allowance`.
void fit_table_nesting(Block block, std::size_t allowance, std::vector<Block>& out);

// How `Blocks::plain_text` writes a paragraph.
enum class TextMode : std::uint8_t { Plain, SymbolsMapped, WithoutDeletions };

// Walks over block lists.
struct Blocks {
  // Appends the plain text of the list: paragraphs end with a newline, a table row is its cells'
  // texts joined by tabs. Stops 16 tables deep.
  static void plain_text(const BlockList& list, std::string& out, std::size_t depth, TextMode mode);
  // Words of the list's text and of its list labels (bullets excepted), advancing the counters.
  static std::uint64_t word_count(const BlockList& list,
                                  const Numbering& numbering,
                                  const StyleSheet& sheet,
                                  ListCounters& counters,
                                  std::size_t depth);
  static void for_each_paragraph(const BlockList& list,
                                 const std::function<void(std::size_t, const Paragraph&)>& f);
};

}  // namespace scrivlane_doc
