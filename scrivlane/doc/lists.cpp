#include "scrivlane/doc/lists.h"

#include <algorithm>
#include <limits>
#include <set>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::uint32_t kMaxId = std::numeric_limits<std::uint32_t>::max();

// The largest id + 1 (at least `floor`); when the largest is the maximum, the smallest free id
// from `floor` upward.
template <class Range, class Id>
std::optional<std::uint32_t> next_free(const Range& items, Id id_of, std::uint32_t floor) {
  if (items.empty())
    return floor;
  std::uint32_t largest = 0;
  for (const auto& item : items)
    largest = std::max(largest, id_of(item));
  if (largest != kMaxId)
    return std::max(floor, largest + 1);
  std::set<std::uint32_t> taken;
  for (const auto& item : items)
    taken.insert(id_of(item));
  for (std::uint32_t c = floor; c < kMaxId; ++c)
    if (!taken.contains(c))
      return c;
  return std::nullopt;
}

// The list's own override of level k, else its definition's level k (when it has one).
const Level* effective_level(const Num& num, const AbstractNum* abstract, std::size_t k) {
  for (const auto& [level, override_level] : num.levelOverrides)
    if (level == k)
      return &override_level;
  return abstract && k < abstract->levels.size() ? &abstract->levels[k] : nullptr;
}

std::string level_text(std::string_view suffix_char, std::size_t i) {
  return "%" + std::to_string(i + 1) + std::string(suffix_char);
}

}  // namespace

Level Level::standard() {
  Level l;
  l.text = "%1.";
  l.indent = 36;
  l.hanging = 18;
  return l;
}

Level Level::bullet(std::size_t i, std::string_view c) {
  Level l = standard();
  l.format = NumFmt::bullet;
  l.text = std::string(c);
  l.indent = 36.0f * static_cast<float>(i + 1);
  l.hanging = 18;
  const char32_t cp = c.empty() ? 0 : utf8::decode_at(c, 0);
  if (cp == 0x2022 || cp == 0x25AA || cp == 0x25CB)
    l.chr.font = "Arial";
  else if (cp >= 0x80 && cp != 0x2013)
    l.chr.font = "Segoe UI Symbol";
  return l;
}

std::optional<ListKind> ListKind::parse(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint32_t> names[] = {
      {"bullet", kBullet},           {"number", kNumber},
      {"numbered", kNumber},         {"numberedParen", kNumberedParen},
      {"outline", kOutline},         {"upperLetter", kUpperLetter},
      {"lowerLetter", kLowerLetter}, {"lowerLetterDot", kLowerLetterDot},
      {"lowerRoman", kLowerRoman},   {"legal", kLegal},
      {"multilevel", kLegal}};
  for (auto [text, value] : names)
    if (text == name)
      return ListKind{value};
  if (const auto c = base::utf8::single(name))
    return ListKind{static_cast<std::uint32_t>(*c)};
  return std::nullopt;
}

EditResult<std::uint32_t> Numbering::add_list(std::optional<std::string> name, std::vector<Level> levels) {
  auto abstract_id = next_free(
      abstracts, [](const AbstractNum& a) { return a.id; }, 0);
  auto list_id = next_free(
      nums, [](const Num& n) { return n.id; }, 1);
  if (!abstract_id || !list_id)
    return std::unexpected(EditError::message("no free list id"));
  abstracts.push_back(AbstractNum{*abstract_id, std::move(name), std::move(levels), {}, {}, {}});
  nums.push_back(Num{*list_id, *abstract_id, {}, {}});
  return *list_id;
}

std::vector<Level> level_presets(ListKind kind) {
  using F = NumFmt;
  std::vector<Level> levels;
  const std::uint32_t k = kind.value;
  for (std::size_t i = 0; i < 9; ++i) {
    Level l = Level::standard();
    l.indent = 36.0f * static_cast<float>(i + 1);
    l.hanging = 18;
    auto cycle = [&](F a, F b, F c) { return i % 3 == 0 ? a : i % 3 == 1 ? b : c; };
    if (k < ListKind::kBullet || k == ListKind::kBullet) {
      static constexpr const char* bullets[] = {"\u2022", "\u25CB", "\u25AA"};
      std::string c = bullets[i % 3];
      if (k < ListKind::kBullet && i == 0) {
        c.clear();
        utf8::append(c, static_cast<char32_t>(k));
      }
      l = Level::bullet(i, c);
    } else if (k == ListKind::kNumber) {
      l.text = level_text(".", i);
      l.format = cycle(F::decimal, F::lowerLetter, F::lowerRoman);
    } else if (k == ListKind::kNumberedParen) {
      l.text = level_text(")", i);
      l.format = cycle(F::decimal, F::lowerLetter, F::lowerRoman);
    } else if (k == ListKind::kOutline) {
      static constexpr F outline[] = {F::upperRoman, F::upperLetter, F::decimal, F::lowerLetter,
                                      F::lowerRoman};
      l.text = level_text(".", i);
      l.format = i < 5 ? outline[i] : F::decimal;
    } else if (k == ListKind::kUpperLetter) {
      l.text = level_text(".", i);
      l.format = cycle(F::upperLetter, F::lowerLetter, F::lowerRoman);
    } else if (k == ListKind::kLowerLetter) {
      l.text = level_text(")", i);
      l.format = cycle(F::lowerLetter, F::lowerRoman, F::decimal);
    } else if (k == ListKind::kLowerLetterDot) {
      l.text = level_text(".", i);
      l.format = cycle(F::lowerLetter, F::lowerRoman, F::decimal);
    } else if (k == ListKind::kLowerRoman) {
      l.text = level_text(".", i);
      l.format = cycle(F::lowerRoman, F::lowerLetter, F::decimal);
    } else {  // legal
      l.text.clear();
      for (std::size_t j = 0; j <= i; ++j)
        l.text += level_text(".", j);
      l.format = F::decimal;
      l.indent = 18.0f + 25.0f * static_cast<float>(i);
      l.hanging = 18.0f + 7.0f * static_cast<float>(i);
    }
    levels.push_back(std::move(l));
  }
  return levels;
}

EditResult<std::uint32_t> Numbering::preset(ListKind kind) {
  return add_list(std::nullopt, level_presets(kind));
}

std::uint32_t Numbering::add_preset_list(ListKind kind) {
  return preset(kind).value_or(0);
}

std::optional<std::uint32_t> Numbering::find_preset_list(ListKind kind) const {
  const std::vector<Level> wanted = level_presets(kind);
  if (wanted.empty())
    return std::nullopt;
  for (const Num& n : nums) {
    const AbstractNum* a = abstract(n.abstractId);
    if (a && !a->levels.empty() && a->levels[0].format == wanted[0].format &&
        a->levels[0].text == wanted[0].text)
      return n.id;
  }
  return std::nullopt;
}

const Level* Numbering::level(std::uint32_t list, std::uint8_t index) const {
  const Num* n = num(list);
  return n ? effective_level(*n, abstract(n->abstractId), index) : nullptr;
}

bool Numbering::level_has_number(std::uint32_t list, std::uint8_t index) const {
  const Level* l = level(list, std::min<std::uint8_t>(index, 8));
  return l && l->format != NumFmt::none;
}

std::optional<std::array<std::uint32_t, 9>> Numbering::list_counters(const ListCounters& counters,
                                                                     std::uint32_t list) const {
  const Num* n = num(list);
  const AbstractNum* a = n ? abstract(n->abstractId) : nullptr;
  if (!a)
    return std::nullopt;
  auto it = counters.counters.find(a->id);
  return it == counters.counters.end() ? std::array<std::uint32_t, 9>{} : it->second;
}

std::optional<std::uint32_t> Numbering::clone_num(std::uint32_t id) {
  const Num* source = num(id);
  if (!source)
    return std::nullopt;
  Num copy;
  copy.abstractId = source->abstractId;
  copy.levelOverrides = source->levelOverrides;
  auto new_id = next_free(
      nums, [](const Num& n) { return n.id; }, 1);
  if (!new_id)
    return std::nullopt;
  copy.id = *new_id;
  if (const AbstractNum* a = abstract(source->abstractId))
    for (std::size_t k = 0; k < a->levels.size(); ++k)
      copy.startOverrides.emplace_back(static_cast<std::uint8_t>(k), effective_level(*source, a, k)->start);
  nums.push_back(std::move(copy));
  return *new_id;
}

std::optional<std::pair<std::string, Level>> Numbering::label_text(ListCounters& counters,
                                                                   std::uint32_t list,
                                                                   std::uint8_t level) const {
  const std::size_t p = std::min<std::size_t>(level, 8);
  const Num* n = num(list);
  if (!n)
    return std::nullopt;
  const AbstractNum* a = abstract(n->abstractId);
  if (!a)
    return std::nullopt;
  const Level* eff = effective_level(*n, a, p);
  if (!eff || eff->format == NumFmt::none)
    return std::nullopt;
  auto& c = counters.counters[a->id];
  auto& s = counters.states[a->id];
  if (counters.seen.emplace(list, static_cast<std::uint8_t>(p)).second) {
    for (const auto& [lvl, start] : n->startOverrides)
      if (lvl == p) {
        c[p] = 0;
        s[p] = ListCounters::LevelState{true, start, false};
        break;
      }
  }
  if (s[p].started)
    c[p] = c[p] == kMaxId ? kMaxId : c[p] + 1;
  else
    c[p] = s[p].pending_start ? s[p].pending_value : eff->start;
  s[p].pending_start = false;
  s[p].started = true;
  for (std::size_t k = p + 1; k < 9; ++k) {
    const Level* deeper = effective_level(*n, a, k);
    if (!deeper || (deeper->restart && (!deeper->restartAfter || p < *deeper->restartAfter))) {
      c[k] = 0;
      s[k].pending_start = false;
      s[k].started = false;
    }
  }
  if (eff->format == NumFmt::bullet)
    return std::pair{eff->text, *eff};
  std::string label;
  std::size_t read = 0;
  const std::string& text = eff->text;
  for (std::size_t i = 0; i < text.size() && read < 64;) {
    std::size_t len = 0;
    utf8::decode(text, i, len);
    ++read;
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && read < 64) {
      const std::size_t j = text[i + 1] == '0' ? 0 : static_cast<std::size_t>(text[i + 1] - '1');
      const Level* lj = effective_level(*n, a, j);
      const std::uint32_t number = s[j].started ? c[j] : (lj ? lj->start : 1);
      NumFmt fmt = lj ? lj->format : NumFmt::decimal;
      if (eff->legal && fmt != NumFmt::decimalZero)
        fmt = NumFmt::decimal;
      label += format_number(fmt, number);
      ++read;
      i += 2;
      if (label.size() > 256)
        break;
      continue;
    }
    label.append(text, i, len);
    i += len;
  }
  return std::pair{std::move(label), *eff};
}

const Num* Numbering::num(std::uint32_t id) const {
  for (const Num& n : nums)
    if (n.id == id)
      return &n;
  return nullptr;
}

const AbstractNum* Numbering::abstract(std::uint32_t id) const {
  for (const AbstractNum& a : abstracts)
    if (a.id == id)
      return &a;
  return nullptr;
}

}  // namespace scrivlane_doc
