#pragma once
// Language-aware sort keys and index headings, and the text helpers they are built from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlane_doc {

struct CollationKey {
  std::vector<std::uint32_t> primaries;
  std::vector<std::uint16_t> secondaries;
  std::string text;
  bool operator==(const CollationKey&) const = default;
  auto operator<=>(const CollationKey&) const = default;
};

struct CollationElement {
  std::vector<std::uint32_t> primaries;
  std::uint16_t secondary = 0;
  bool tailored = false;
  std::size_t len = 0;
  bool operator==(const CollationElement&) const = default;
};

// One letter of a language's own alphabet: primary base × 16 + offset.
struct TailoringEntry {
  std::string text;
  char32_t base = 0;
  std::uint32_t offset = 0;
  std::uint16_t secondary = 0;
};
using Tailoring = std::vector<TailoringEntry>;

// The primary subtag of a language tag (up to the first "_" or "-"), trimmed, ASCII letters in
// lower case; empty for an absent tag.
std::string sort_language(std::optional<std::string_view> tag);
// Lower case (full mapping), then base letter + combining mark composed for the listed pairs.
std::string sort_normalize(std::string_view text);
Tailoring collation_tailoring(const std::optional<std::string>& language);
std::optional<CollationElement> collation_element(std::string_view text, const Tailoring& tailoring);
CollationKey collation_key(std::string_view text, const std::optional<std::string>& language);
std::optional<std::string> index_heading(std::string_view bytes, const std::optional<std::string>& language);
// The text without white space, "-" and "_".
std::string name_key(std::string_view text);

}  // namespace scrivlane_doc
