#pragma once
// Story parts: every story other than the body (headers, footers, notes, comments, text boxes).

#include <array>
#include <cstdint>
#include <optional>

#include "scrivlane/doc/block.h"

namespace scrivlane_doc {

enum class StoryKind : std::uint8_t { Header, Footer, Footnote, Endnote, Comment, TextBox };
std::string_view story_kind_name(StoryKind k);

enum class TextVert : std::uint8_t { Horz, Vert, Vert270, Stacked };
enum class TextAnchor : std::uint8_t { Top, Center, Bottom };

struct TextBody {
  TextVert vert = TextVert::Horz;
  TextAnchor anchor = TextAnchor::Top;
  std::optional<std::uint32_t> next;
  std::optional<std::array<float, 4>> inset;
  bool autoFit = false;
  std::optional<Rgb> autoColor;
  bool operator==(const TextBody&) const = default;
};

struct Part {
  StoryKind kind = StoryKind::Header;
  BlockList blocks;
  TextBody body;
  bool operator==(const Part&) const = default;
};

}  // namespace scrivlane_doc
