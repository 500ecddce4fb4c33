#include "scrivlane/engine/json_form/edit_helpers.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "lib/json/json.h"
#include "scrivlane/doc/utf8.h"
#include "scrivlane/engine/json_form/describe.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine::json_form {

using namespace scrivlane_doc;

namespace {

constexpr std::size_t kMaxColumns = 63;

std::size_t span_of(std::uint32_t span) {
  return std::clamp<std::size_t>(span, 1, kMaxColumns);
}

// The first grid column and the end column of cell `cell` of a row.
std::pair<std::size_t, std::size_t> cell_columns(const Row& row, std::size_t cell) {
  std::size_t first = std::min<std::size_t>(row.props.gridBefore, kMaxColumns);
  const std::size_t before = std::min(cell, row.cells.size());
  for (std::size_t i = 0; i < before; ++i)
    first += span_of(row.cells[i].props.span);
  const std::size_t own = cell < row.cells.size() ? span_of(row.cells[cell].props.span) : 1;
  return {first, first + own};
}

template <class Set>
std::string_view trim_end(std::string_view s, Set in_set) {
  while (!s.empty()) {
    const std::size_t at = utf8::prev_boundary(s, s.size());
    if (!in_set(utf8::decode_at(s, at)))
      break;
    s = s.substr(0, at);
  }
  return s;
}

template <class Set>
std::string_view trim_start(std::string_view s, Set in_set) {
  while (!s.empty()) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(s, 0, len);
    if (!in_set(c))
      break;
    s.remove_prefix(std::max<std::size_t>(len, 1));
  }
  return s;
}

int issue_rank(const json::Value& issue) {
  const json::Value* kind = issue.find("kind");
  const std::string* text = kind ? kind->as_string() : nullptr;
  if (text && *text == "error")
    return 0;
  if (text && *text == "warning")
    return 1;
  return 2;
}

int compare_bytes(std::string_view a, std::string_view b) {
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// A path's components for ordering: its drive or share prefix, a root mark, then its names. Both
// separators count alike and doubled ones add nothing.
std::vector<std::string_view> path_components(std::string_view p) {
  std::vector<std::string_view> out;
  const auto is_sep = [](char c) { return c == '/' || c == '\\'; };
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    out.push_back(p.substr(0, 2));
    p.remove_prefix(2);
  } else if (p.size() > 2 && is_sep(p[0]) && is_sep(p[1]) && !is_sep(p[2])) {
    // A share: "//server/share" up to the separator after the share name.
    std::size_t end = 2;
    for (int names = 0; end < p.size() && names < 2; ++names) {
      while (end < p.size() && !is_sep(p[end]))
        ++end;
      if (names == 0 && end < p.size())
        ++end;
    }
    out.push_back(p.substr(0, end));
    p.remove_prefix(end);
  }
  if (!p.empty() && is_sep(p[0]))
    out.push_back("/");
  for (std::size_t i = 0; i < p.size();) {
    while (i < p.size() && is_sep(p[i]))
      ++i;
    const std::size_t start = i;
    while (i < p.size() && !is_sep(p[i]))
      ++i;
    if (i > start)
      out.push_back(p.substr(start, i - start));
  }
  return out;
}

int compare_paths(std::string_view a, std::string_view b) {
  const auto pa = path_components(a), pb = path_components(b);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    if (const int c = compare_bytes(pa[i], pb[i]))
      return c;
  return pa.size() == pb.size() ? 0 : (pa.size() < pb.size() ? -1 : 1);
}

}  // namespace

std::pair<std::size_t, std::size_t> selection_grid_columns(const Table& table,
                                                           std::pair<std::size_t, std::size_t> anchor,
                                                           std::pair<std::size_t, std::size_t> focus) {
  static const Row kEmpty;
  const auto columns = [&](std::pair<std::size_t, std::size_t> at) {
    return cell_columns(at.first < table.rows.size() ? table.rows[at.first] : kEmpty, at.second);
  };
  const auto a = columns(anchor), b = columns(focus);
  return {std::min(a.first, b.first), std::max(a.second, b.second)};
}

float border_reach(std::optional<double> reach) {
  if (!reach || !std::isfinite(*reach))
    return 3;
  return static_cast<float>(std::clamp(*reach, 0.5, 24.0));
}

void consider_border(std::optional<BorderCandidate>& best, const BorderCandidate& candidate, float reach) {
  if (!(candidate.distance <= reach))
    return;
  if (!best || candidate.distance < best->distance - 0.01f ||
      (std::abs(candidate.distance - best->distance) <= 0.01f && candidate.table_order > best->table_order))
    best = candidate;
}

std::optional<std::size_t> first_line_within(const std::vector<float>& lines,
                                             const std::vector<bool>& used,
                                             std::size_t from,
                                             float x,
                                             float tolerance) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (i < used.size() && used[i] && std::abs(lines[i] - x) <= tolerance)
      return i;
  return std::nullopt;
}

std::size_t nearest_line_within(const std::vector<float>& lines,
                                const std::vector<bool>& used,
                                std::size_t from,
                                float x,
                                float tolerance,
                                std::size_t fallback) {
  std::size_t best = fallback;
  float best_distance = 0;
  bool found = false;
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (i >= used.size() || !used[i])
      continue;
    const float d = std::abs(lines[i] - x);
    if (d <= tolerance && (!found || d < best_distance)) {
      best = i;
      best_distance = d;
      found = true;
    }
  }
  return best;
}

bool move_table_left_edge(TableProps& props, float dx) {
  if (props.float_) {
    props.float_->x = std::clamp(props.float_->x + dx, -1584.0f, 1584.0f);
    props.float_->hAlign.reset();
    return true;
  }
  if (props.align == Align::Center || props.align == Align::Right)
    return false;
  props.indent = std::clamp(props.indent.value_or(0) + dx, -1584.0f, 1584.0f);
  return true;
}

std::expected<std::optional<Underline>, std::string> style_part_underline(const json::Value& value) {
  if (value.is_null())
    return std::optional<Underline>();
  if (const bool* b = value.as_bool())
    return std::optional<Underline>(*b ? Underline::Single : Underline::None);
  if (!value.is_string())
    return std::unexpected(std::string("`underline` is a bool or a style name"));
  auto name = json::from_value<Underline>(value);
  if (!name)
    return std::unexpected(fmt::format("unknown underline {}", name.error().text()));
  return std::optional<Underline>(*name);
}

bool row_overhangs(const std::vector<LineItemBox>& items,
                   float row_top,
                   float row_bottom,
                   bool rtl,
                   const std::vector<float>& columns) {
  for (const auto& item : items) {
    if (item.kind > 1)
      continue;
    if (!(item.top < row_bottom - 0.5f && item.bottom > row_top + 0.5f))
      continue;
    if (rtl ? item.right > (columns.empty() ? 0.0f : columns.back())
            : item.left < (columns.empty() ? 0.0f : columns.front()))
      return true;
  }
  return false;
}

Pos cell_start_pos(const BlockPath& table, std::uint32_t row, std::uint32_t cell) {
  BlockPath path = table;
  path.entries.insert(path.entries.end(), {row, cell, 0});
  return Pos{StoryRef::body(), std::move(path), 0};
}

json::Value arguments_for_recording(const json::Value& args) {
  const auto* members = args.as_object();
  if (!members)
    return args;
  json::Value::Object kept;
  for (const auto& member : *members)
    if (member.first != "password")
      kept.push_back(member);
  return json::Value(std::move(kept));
}

bool same_extension(std::string_view given, std::string_view own) {
  return text::ascii_iequals(given, own);
}

void drop_removed_references(const std::set<std::uint32_t>& removed, SectionProps& section) {
  for (HeaderSet* set : {&section.headers, &section.footers})
    for (auto* ref : {&set->default_, &set->first, &set->even})
      if (*ref && removed.contains(**ref))
        ref->reset();
}

SectionProps section_without_references(const SectionProps& section) {
  SectionProps copy = section;
  copy.fmtChange.reset();
  copy.headers = {};
  copy.footers = {};
  return copy;
}

void set_recorded_change(CharProps& run, const std::optional<PropChange<CharProps>>& change) {
  if (change)
    run.fmtChange = *change;
  else
    run.fmtChange.reset();
}

std::string next_move_name(std::uint32_t& counter, const std::set<std::string>& in_use) {
  for (;;) {
    std::string name = fmt::format("move{}", counter++);
    if (!in_use.contains(name))
      return name;
  }
}

bool style_name_taken(std::string_view id,
                      std::string_view name,
                      const std::vector<scrivlane_doc::Style>& styles) {
  return std::any_of(styles.begin(), styles.end(), [&](const scrivlane_doc::Style& s) {
    return s.id != id && text::ascii_iequals(s.name, name);
  });
}

std::optional<std::pair<std::size_t, std::string>> code_before_caret(
    std::string_view text,
    const std::vector<std::size_t>& digit_starts) {
  for (auto it = digit_starts.rbegin(); it != digit_starts.rend(); ++it) {
    std::size_t start = *it;
    if (start > text.size())
      continue;
    const std::string_view digits = text.substr(start);
    if (digits.empty() || digits.size() > 6)
      continue;
    char32_t value = 0;
    bool hex = true;
    for (char c : digits) {
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0)
        hex = false;
      value = value * 16 + static_cast<char32_t>(std::max(d, 0));
    }
    if (!hex || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      continue;
    if (start >= 2 && (text.substr(start - 2, 2) == "U+" || text.substr(start - 2, 2) == "u+"))
      start -= 2;
    std::string out;
    utf8::append(out, value);
    return std::pair{start, out};
  }
  return std::nullopt;
}

std::optional<BlockPath> last_paragraph_inside(std::vector<BlockPath> paths, const BlockPath& block) {
  while (!paths.empty()) {
    BlockPath path = std::move(paths.back());
    paths.pop_back();
    if (path.size() > block.size() && path.starts_with(block))
      return path;
  }
  return std::nullopt;
}

std::optional<std::size_t> next_shown_paragraph(std::size_t& next,
                                                std::size_t end,
                                                const std::vector<std::uint8_t>& hidden,
                                                const std::vector<bool>& is_paragraph) {
  while (next < end) {
    const std::size_t i = next++;
    if (i < hidden.size() && hidden[i] == 0 && i < is_paragraph.size() && is_paragraph[i])
      return i;
  }
  return std::nullopt;
}

std::size_t overtype_span_len(std::string_view after_caret, std::size_t chars) {
  std::size_t len = 0;
  for (std::size_t n = 0; n < chars && len < after_caret.size(); ++n) {
    std::size_t step = 0;
    if (utf8::decode(after_caret, len, step) == 0xFFFC)
      break;
    len += std::max<std::size_t>(step, 1);
  }
  return len;
}

std::string_view trim_trailing_closers(std::string_view s) {
  return trim_end(s, [](char32_t c) {
    return c == '"' || c == '\'' || c == 0x201D || c == 0x2019 || c == ')' || c == ']';
  });
}

std::string_view trim_leading_openers(std::string_view s) {
  return trim_start(s, [](char32_t c) {
    return c == '"' || c == '\'' || c == 0x201C || c == 0x2018 || c == '(' || c == '[';
  });
}

std::string_view trim_trailing_link_punctuation(std::string_view s) {
  return trim_end(s, [](char32_t c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']' ||
           c == '"' || c == '\'' || c == 0x201D || c == 0x2019;
  });
}

std::string_view trim_leading_label_separators(std::string_view s) {
  return trim_start(s, [](char32_t c) {
    const bool space = (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                       (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                       c == 0x205F || c == 0x3000;
    return space || c == '-' || c == '.' || c == ':' || c == 0x2013 || c == 0x2014;
  });
}

bool has_control_or_object_char(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(s, i, len);
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xFFFC)
      return true;
    i += std::max<std::size_t>(len, 1);
  }
  return false;
}

bool any_symbol_font_differs(const Paragraph& p,
                             std::uint64_t start,
                             std::string_view stretch,
                             const std::optional<std::string>& reference) {
  for (std::size_t i = 0; i < stretch.size();) {
    const std::uint64_t off = start + i;
    const CharProps* props = &p.mark;
    std::uint64_t end = 0;
    for (const Run& run : p.runs) {
      end += run.len;
      if (end > off) {
        props = &run.props;
        break;
      }
    }
    if (props->symFont != reference)
      return true;
    std::size_t len = 0;
    utf8::decode(stretch, i, len);
    i += std::max<std::size_t>(len, 1);
  }
  return false;
}

bool text_before_ignoring_case(std::string_view a, std::string_view b) {
  const int lowered = compare_bytes(text::lower(a), text::lower(b));
  return lowered != 0 ? lowered < 0 : compare_bytes(a, b) < 0;
}

bool entry_before(std::string_view name_a,
                  std::string_view path_a,
                  std::string_view name_b,
                  std::string_view path_b) {
  const int lowered = compare_bytes(text::lower(name_a), text::lower(name_b));
  return lowered != 0 ? lowered < 0 : compare_paths(path_a, path_b) < 0;
}

bool path_before(std::string_view a, std::string_view b) {
  return compare_paths(a, b) < 0;
}

bool issue_before(const json::Value& a, const json::Value& b) {
  return issue_rank(a) < issue_rank(b);
}

std::optional<std::array<float, 4>> four_numbers_arg(const json::Value& args,
                                                     std::string_view key,
                                                     float fallback) {
  const json::Value* v = args.find(key);
  const auto* items = v ? v->as_array() : nullptr;
  if (!items)
    return std::nullopt;
  std::array<float, 4> out{fallback, fallback, fallback, fallback};
  for (std::size_t i = 0; i < 4 && i < items->size(); ++i)
    if (const auto n = (*items)[i].as_f64())
      out[i] = static_cast<float>(*n);
  return out;
}

}  // namespace scrivlane_engine::json_form
