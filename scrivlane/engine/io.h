#pragma once
// Import and export helpers: linked files of an imported web page, pictures fitted to the text
// width, page numbers of a page selection, and the texts of export and open failures.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/doc/para.h"

namespace scrivlane_engine {

using SharedBytes = std::shared_ptr<const std::string>;

// The loader state of one web-page import: files beside the page, read once and shared, within a
// total budget.
struct LinkedFileCache {
  static constexpr std::uint64_t kPerFileLimit = 268'435'456;  // 256 MiB
  static constexpr std::uint64_t kBudget = 1'073'741'824;      // 1 GiB
  static constexpr std::size_t kMaxEntries = 64;

  std::optional<std::string> base;  // canonical folder of the page; none loads nothing
  std::uint64_t per_file_limit = kPerFileLimit;
  std::uint64_t budget = kBudget;
  std::vector<std::pair<std::string, SharedBytes>> entries;
  bool in_use = false;
};

// The bytes a reference of the page names, or nothing (left out of the import; never an error).
SharedBytes load_linked_file(LinkedFileCache& cache, std::string_view reference);

// Scales in-line pictures wider than `width` points down to it, keeping their proportions.
void fit_pictures_to_width(scrivlane_doc::Paragraph& p, float width);

// One side of an item of a page selection, counted from 1.
std::expected<std::uint64_t, std::string> read_page_number(std::string_view item,
                                                           std::uint64_t page_count,
                                                           std::string_view digits);

struct ExportError {
  struct NoPages {};
  struct PageMissing {
    std::uint64_t page = 0;
  };
  struct Pdf {
    std::string message;
  };
  std::variant<NoPages, PageMissing, Pdf> kind;
  std::string text() const;
};

std::string io_error_text(std::string_view context, std::string_view os_error);
std::string rename_error_text(std::string_view os_error);
std::string package_error_text(std::string_view path, std::string_view package_error);

}  // namespace scrivlane_engine
