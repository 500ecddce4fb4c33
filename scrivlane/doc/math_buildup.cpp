#include "scrivlane/doc/math_buildup.h"

#include <algorithm>

#include "scrivlane/doc/equation_text.h"
#include "scrivlane/doc/math_latex.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_symbols.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// Runs that were typed plainly, and structures other than arrays, are read again.
bool rereadable(const MNode& n) {
  if (const MRun* r = n.get_if<MRun>())
    return !r->nor && !r->lit && r->scr == MScr::Roman && !r->size && !r->color && !r->font;
  return !n.get_if<MNode::EqArr>() && !n.get_if<MNode::Matrix>();
}

bool is_trigger(char32_t c) {
  static constexpr std::u32string_view kTriggers =
      U"(/"
      U"[^_{|\u00A6\u00AF\u2016\u2044\u2061\u2215\u221A\u221B\u221C\u2308\u230A\u23DE\u23DF\u251C\u252C\u2534"
      U"\u2581\u2588\u2592\u25A0\u25A1\u25AD\u27E1\u27E8\u3016";
  if (kTriggers.find(c) != std::u32string_view::npos)
    return true;
  if ((c >= 0x300 && c <= 0x36F) || (c >= 0x20D0 && c <= 0x20FF))
    return true;
  return (c >= 0x220F && c <= 0x2211) || (c >= 0x222B && c <= 0x2233) || (c >= 0x22C0 && c <= 0x22C3) ||
         c == 0x2A00 || c == 0x2A01 || c == 0x2A02 || c == 0x2A04 || c == 0x2A06 || c == 0x2A0C;
}

bool worth_parsing(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    if (is_trigger(utf8::decode(text, i, len)))
      return true;
    i += len;
  }
  const auto names = math_function_names();
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return text.find(name) != std::string::npos; });
}

std::optional<MathPos> nothing(MList& nodes) {
  normalize_math(nodes, 0);
  return std::nullopt;
}

}  // namespace

std::optional<MathPos> math_build_up(MList& nodes, const MathPos& caret, bool latex) {
  const MathPos p = MathPos::clamp(nodes, caret);
  MList* list = math_list_at(nodes, p.path);
  if (!list)
    return std::nullopt;
  const std::size_t o = split_at_unit(*list, p.off);
  std::size_t h = o;
  while (h > 0 && rereadable((*list)[h - 1]))
    --h;
  if (h == o)
    return nothing(nodes);
  const MList span(list->begin() + static_cast<std::ptrdiff_t>(h),
                   list->begin() + static_cast<std::ptrdiff_t>(o));
  std::string text;
  write_linear_math(span, text, 0);
  MList parsed;
  if (latex) {
    parsed = parse_latex_math(text);
  } else {
    if (!worth_parsing(text))
      return nothing(nodes);
    parsed = parse_linear_math(text);
  }
  // Inside an equation being edited a number mark does not wrap what was typed.
  if (parsed.size() == 1)
    if (auto* arr = parsed[0].get_if<MNode::EqArr>();
        arr && arr->rows.size() == 1 && math_has_number_mark(arr->rows[0])) {
      MList row = std::move(arr->rows[0]);
      parsed = std::move(row);
    }
  parsed = merge_math_runs(std::move(parsed));
  if (parsed == merge_math_runs(span))
    return nothing(nodes);
  if (latex) {
    if (std::count(text.begin(), text.end(), '{') != std::count(text.begin(), text.end(), '}'))
      return nothing(nodes);
  } else if (std::any_of(parsed.begin(), parsed.end(),
                         [](const MNode& n) { return math_has_backslash(0, n); })) {
    return nothing(nodes);
  }
  const std::size_t before = units_before(*list, h);
  const std::size_t units = count_units(parsed);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(h), list->begin() + static_cast<std::ptrdiff_t>(o));
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(h), std::make_move_iterator(parsed.begin()),
               std::make_move_iterator(parsed.end()));
  const MathPos built{p.path, before + units};
  normalize_math(nodes, 0);
  return MathPos::clamp(nodes, built);
}

}  // namespace scrivlane_doc
