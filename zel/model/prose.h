// The rich text of a screen node: blocks made of styled runs.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lib/json/record.h"

namespace zel_model {

namespace screen {

// A stretch of text in one style. Any style text is taken; the views know "bold", "italic",
// "bolditalic", "strike", "code", "link" (to `href`), "mention" and "emoji" and draw others plain.
struct Run {
  std::string text;
  std::string style;
  std::optional<std::string> href;
  bool operator==(const Run&) const = default;
};

}  // namespace screen

namespace prose {

struct Paragraph {
  std::vector<screen::Run> runs;
  bool operator==(const Paragraph&) const = default;
};
struct Quote {
  std::vector<screen::Run> runs;
  bool operator==(const Quote&) const = default;
};
struct Item {
  std::string marker;  // shown only when the item is ordered; others show a bullet
  bool ordered = false;
  std::vector<screen::Run> runs;
  bool operator==(const Item&) const = default;
};
struct Code {
  std::string language;
  std::string text;
  bool operator==(const Code&) const = default;
};
struct Blank {
  bool operator==(const Blank&) const = default;
};

}  // namespace prose

// Tagged by "block".
struct Prose : std::variant<prose::Paragraph, prose::Quote, prose::Item, prose::Code, prose::Blank> {
  using variant::variant;
  using Paragraph = prose::Paragraph;
  using Quote = prose::Quote;
  using Item = prose::Item;
  using Code = prose::Code;
  using Blank = prose::Blank;
};

}  // namespace zel_model

template <>
const json::Union<zel_model::Prose>& json::describe<zel_model::Prose>();
template <>
const json::Record<zel_model::screen::Run>& json::describe<zel_model::screen::Run>();
