#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scrivlane/fonts/face.h"

// Script runs of text and the families made for each script, and the ranking of candidate
// faces for fallback.
namespace scrivlane_fonts {

struct ScriptRun {
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive
  bool operator==(const ScriptRun&) const = default;
};

// Runs of one Unicode script covering the whole text (UTF-8 byte offsets).
std::vector<ScriptRun> split_script_runs(std::string_view text);

namespace fontdb {

bool is_emoji_presentation(std::uint32_t ch);
bool is_rtl_char(std::uint32_t ch);
std::span<const std::string_view> script_fallback_families(std::uint32_t ch);
bool needs_script_font(std::uint32_t ch);
std::size_t script_family_rank(std::uint32_t ch, std::string_view family);
std::size_t rtl_family_rank(std::string_view family);
// The 14 families preferred for right-to-left text, best first.
std::span<const std::string_view> rtl_preferred_families();

// The sort key of a fallback candidate; smaller sorts first, field by field.
struct FallbackKey {
  std::size_t rtl_rank = 0;
  bool lacks_gsub = false;
  std::size_t script_rank = 0;
  bool not_default_family = true;
  bool italic = false;
  std::int32_t weight_distance = 0;
  auto operator<=>(const FallbackKey&) const = default;
};

FallbackKey fallback_key_for_char(const Face& face, std::uint32_t ch, bool needs_script);
FallbackKey fallback_key_for_cluster(const Face& face,
                                     bool has_rtl,
                                     std::optional<std::uint32_t> script_char);

}  // namespace fontdb
}  // namespace scrivlane_fonts
