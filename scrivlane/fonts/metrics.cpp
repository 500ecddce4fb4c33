#include <algorithm>

#include "lib/base/check.h"
#include "scrivlane/fonts/builtin.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {

std::pair<double, double> Face::line_metrics() const {
  static std::mutex lock;
  static std::unordered_map<std::uint32_t, std::pair<double, double>> cache;
  {
    std::lock_guard guard(lock);
    if (auto it = cache.find(id); it != cache.end())
      return it->second;
  }
  auto compute = [&]() -> std::pair<double, double> {
    std::pair<double, double> defaults{std::max(ascender, 1.0), std::abs(descender)};
    auto font = sfnt::Font::open(data.bytes(), index);
    if (!font)
      return defaults;
    auto fits = [&](double ascent, double descent) {
      return ascent > 0 && ascent + descent <= 2 * units_per_em;
    };
    auto hhea = font->table(sfnt::tag("hhea"));
    if (hhea.size() >= 36) {
      double gap = sfnt::i16(hhea, 8);
      double ascent = sfnt::i16(hhea, 4) + (gap > 0 ? gap : 0);
      double descent = std::abs(double(sfnt::i16(hhea, 6)));
      if (fits(ascent, descent))
        return {ascent, descent};
    }
    auto os2 = font->table(sfnt::tag("OS/2"));
    if (os2.size() >= 78 && fits(sfnt::u16(os2, 74), sfnt::u16(os2, 76))) {
      return {double(sfnt::u16(os2, 74)), double(sfnt::u16(os2, 76))};
    }
    return defaults;
  };
  auto answer = compute();
  std::lock_guard guard(lock);
  cache[id] = answer;
  return answer;
}

std::optional<std::pair<double, double>> symbol_font_metrics(std::string_view family) {
  auto name = ascii_lower(trim_unicode(family));
  if (name == "symbol" || name == "symbol (pcl6)")
    return std::pair{1.005, 0.216};
  if (name == "wingdings")
    return std::pair{0.899, 0.205};
  return std::nullopt;
}

FaceRef default_face() {
  static FaceRef face = [] {
    auto built = Face::create(FontData::compiled_in(builtin_fonts()[0].data), 0, "Source Sans 3", "Regular",
                              "Source Sans 3", {});
    BASE_CHECK(built) << "the compiled-in Source Sans 3 Regular parses";
    return FaceRef(std::move(built));
  }();
  return face;
}

bool any_face_covers(const FontDb& db, const std::vector<std::uint32_t>& chars) {
  std::shared_lock lock(db.faces_lock);
  if (db.faces.empty())
    return false;
  if (chars.empty())
    return true;
  for (const auto& face : db.faces) {
    bool all =
        std::all_of(chars.begin(), chars.end(), [&](std::uint32_t c) { return face->lookup_glyph(c); });
    if (all)
      return true;
  }
  return false;
}

}  // namespace scrivlane_fonts::fontdb
