#include "scrivlane/formats/table_helpers.h"

#include <charconv>
#include <cmath>

namespace scrivlane_formats {

std::string latex_column_spec(std::span<const float> widths) {
  std::string out;
  for (float w : widths) {
    float x = std::isnan(w) ? 12.0f : std::fmax(w - 12.0f, 12.0f);
    x = std::round(x * 100.0f) / 100.0f;
    char buffer[64];
    // Fixed notation in its shortest form that reads back as the same value: 88, 88.46.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    out += "p{";
    out.append(buffer, error == std::errc() ? end : buffer);
    out += "pt}|";
  }
  return out;
}

std::vector<FlatBlock> rtf_cell_blocks(const FlatCell& cell) {
  std::vector<FlatBlock> blocks = cell.blocks;
  if (!cell.header)
    return blocks;
  for (auto& block : blocks) {
    auto* paragraph = std::get_if<FlatParagraph>(&block.value);
    if (!paragraph)
      continue;
    for (auto& item : paragraph->inlines.items) {
      if (auto* text = std::get_if<InlineText>(&item))
        text->props.bold = true;
    }
  }
  return blocks;
}

}  // namespace scrivlane_formats
