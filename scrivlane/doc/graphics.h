#pragma once
// Names and text clean-up of chart and SmartArt data (the records are in objects.h).

#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {

// At most 255 characters, no control characters, trimmed.
std::string clean_chart_text(std::string_view text);
std::optional<ChartKind> parse_chart_kind(std::string_view text);
std::optional<Side> parse_side(std::string_view text);
std::optional<SmartArtLayout> parse_smart_art_layout(std::string_view text);
std::optional<SmartArtColors> parse_smart_art_colors(std::string_view text);

}  // namespace scrivlane_doc
