#include <algorithm>
#include <charconv>
#include <cmath>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/orders.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

std::optional<float> parse_float(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  if (text.front() == '+')
    text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

FaceRef find_plain(const FontDb& db, std::string_view family, std::string_view style) {
  std::shared_lock lock(db.faces_lock);
  std::vector<const FaceRef*> candidates;
  for (const auto& f : db.faces) {
    if (ascii_eq(f->family, family))
      candidates.push_back(&f);
  }
  if (candidates.empty()) {
    for (const auto& f : db.faces) {
      if (ascii_eq(f->legacy_family, family))
        candidates.push_back(&f);
    }
  }
  if (candidates.empty()) {
    for (const auto& f : db.faces) {
      if (f->full_name && ascii_eq(*f->full_name, family))
        return f;
    }
    for (const auto& f : db.faces) {
      if (f->postscript_name && ascii_eq(*f->postscript_name, family))
        return f;
    }
    return nullptr;
  }
  std::string key = style_key(style);
  for (const auto* f : candidates) {
    if (style_key((*f)->style) == key)
      return *f;
  }
  float target_weight = weight_from_style_name(style);
  bool target_italic = is_italic_style_name(style);
  const FaceRef* best = nullptr;
  float best_cost = 0;
  for (const auto* f : candidates) {
    float cost = std::fabs((*f)->weight - target_weight) + ((*f)->italic != target_italic ? 1000.0f : 0.0f);
    if (!best || cost < best_cost) {
      best = f;
      best_cost = cost;
    }
  }
  return *best;
}

}  // namespace

FaceRef find_face(FontDb& db, std::string_view family, std::string_view style) {
  auto brace = style.find('{');
  if (brace == std::string_view::npos)
    return find_plain(db, family, style);
  {
    std::shared_lock lock(db.faces_lock);
    for (const auto& f : db.faces) {
      if (f->matches_family(family) && f->style == style)
        return f;
    }
  }
  FaceRef base = find_face(db, family, style.substr(0, brace));
  if (!base)
    return nullptr;
  auto font = sfnt::Font::open(base->data.bytes(), base->index);
  if (!font)
    return base;
  auto fvar = font->table(sfnt::tag("fvar"));
  if (fvar.size() < 16 || sfnt::u16(fvar, 8) == 0)
    return base;
  std::vector<Variation> settings = base->variations;
  std::string_view items = style.substr(brace + 1);
  while (!items.empty() && items.back() == '}')
    items.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    auto comma = items.find(',', start);
    auto item = items.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    auto colon = item.find(':');
    if (colon == std::string_view::npos)
      return nullptr;
    auto tag = trim_ascii(item.substr(0, colon));
    auto value = parse_float(trim_ascii(item.substr(colon + 1)));
    if (!value || tag.size() != 4)
      return nullptr;
    auto it =
        std::find_if(settings.begin(), settings.end(), [&](const Variation& v) { return v.tag == tag; });
    if (it != settings.end()) {
      it->value = *value;
    } else {
      settings.push_back({std::string(tag), *value});
    }
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  auto instance = Face::create(base->data, base->index, base->family, std::string(style), base->legacy_family,
                               std::move(settings));
  if (!instance)
    return nullptr;
  instance->localized_families = base->localized_families;
  FaceRef shared = std::move(instance);
  std::unique_lock lock(db.faces_lock);
  db.faces.push_back(shared);
  return shared;
}

FaceRef face_for_style(FontDb& db, std::string_view family, std::string_view style) {
  if (auto f = find_face(db, family, style))
    return f;
  load_family(db, family);
  if (auto f = find_face(db, family, style))
    return f;
  if (auto canonical = canonical_family_name(db, family); canonical && !ascii_eq(*canonical, family)) {
    if (auto f = find_face(db, *canonical, style))
      return f;
    load_family(db, *canonical);
    if (auto f = find_face(db, *canonical, style))
      return f;
  }
  if (auto f = find_face(db, "Source Sans 3", style))
    return f;
  if (auto f = find_face(db, "Source Sans 3", "Regular"))
    return f;
  {
    std::shared_lock lock(db.faces_lock);
    if (!db.faces.empty())
      return db.faces.front();
  }
  return default_face();
}

std::vector<std::string> family_names(FontDb& db) {
  std::vector<std::string> names;
  {
    std::shared_lock lock(db.faces_lock);
    for (const auto& f : db.faces) {
      names.push_back(f->family);
      names.push_back(f->legacy_family);
    }
  }
  catalog_system_fonts(db);
  {
    std::shared_lock lock(db.catalog_lock);
    for (const auto& e : db.catalog) {
      names.push_back(e.family);
      names.push_back(e.legacy_family);
    }
  }
  sort_family_names(names);
  return names;
}

}  // namespace scrivlane_fonts::fontdb
