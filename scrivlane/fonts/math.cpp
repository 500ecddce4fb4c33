#include "scrivlane/fonts/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

using sfnt::Bytes;

constexpr std::uint32_t kNoGlyph = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxCoverageIndex = 69'999;
constexpr std::size_t kCoverageWork = 4 * (kMaxCoverageIndex + 1);
constexpr std::size_t kMaxVariants = 256;
constexpr std::size_t kMaxParts = 64;

constexpr std::string_view kMathFamilies[] = {
    "Cambria Math",         "STIX Two Math",         "XITS Math",         "Libertinus Math",
    "TeX Gyre Termes Math", "TeX Gyre Pagella Math", "Latin Modern Math", "DejaVu Math TeX Gyre",
    "Asana Math",           "Noto Sans Math"};

// The offset stored at `at` of the subtable at `base`, made absolute; nothing when zero or not
// below the data's end.
std::optional<std::size_t> sub_offset(Bytes d, std::size_t base, std::size_t at) {
  auto o = sfnt::read_u16(d, base + at);
  if (!o || *o == 0 || base + *o >= d.size())
    return std::nullopt;
  return base + *o;
}

std::vector<std::uint32_t> read_coverage(Bytes d, std::size_t at) {
  std::vector<std::uint32_t> glyphs;
  auto format = sfnt::read_u16(d, at);
  auto count = sfnt::read_u16(d, at + 2);
  if (!format || !count)
    return glyphs;
  if (*format == 1) {
    for (std::size_t i = 0; i < *count; ++i) {
      auto g = sfnt::read_u16(d, at + 4 + 2 * i);
      if (!g)
        break;
      glyphs.push_back(*g);
    }
  } else if (*format == 2) {
    // Overlapping ranges could make a small table cost billions of steps: the work is bounded.
    std::size_t budget = kCoverageWork;
    for (std::size_t i = 0; i < *count && budget > 0; ++i) {
      std::size_t r = at + 4 + 6 * i;
      auto start = sfnt::read_u16(d, r);
      auto end = sfnt::read_u16(d, r + 2);
      auto first = sfnt::read_u16(d, r + 4);
      if (!start || !end || !first)
        break;
      if (*end < *start)
        continue;
      for (std::uint32_t g = *start; g <= *end; ++g) {
        std::size_t index = std::size_t(*first) + (g - *start);
        if (index > kMaxCoverageIndex || budget == 0)
          break;
        --budget;
        if (glyphs.size() <= index)
          glyphs.resize(index + 1, kNoGlyph);
        glyphs[index] = g;
      }
    }
  }
  return glyphs;
}

void read_glyph_values(Bytes d, std::size_t at, std::unordered_map<std::uint32_t, float>& out) {
  auto coverage_at = sub_offset(d, at, 0);
  auto count = sfnt::read_u16(d, at + 2);
  if (!count)
    return;
  auto coverage = coverage_at ? read_coverage(d, *coverage_at) : std::vector<std::uint32_t>{};
  for (std::size_t i = 0; i < *count && i < coverage.size(); ++i) {
    auto value = sfnt::read_u16(d, at + 4 + 4 * i);
    if (!value)
      break;
    if (coverage[i] == kNoGlyph)
      continue;
    out[coverage[i]] = float(std::int16_t(*value));
  }
}

void read_glyph_constructions(Bytes d,
                              std::size_t variants,
                              std::optional<std::size_t> coverage_at,
                              std::size_t count,
                              std::size_t offsets_at,
                              std::unordered_map<std::uint32_t, GlyphConstruction>& out) {
  auto coverage = coverage_at ? read_coverage(d, *coverage_at) : std::vector<std::uint32_t>{};
  for (std::size_t i = 0; i < coverage.size() && i < count; ++i) {
    auto at = sub_offset(d, variants, offsets_at + 2 * i);
    if (!at)
      continue;
    GlyphConstruction c;
    auto variant_count = sfnt::read_u16(d, *at + 2);
    std::size_t n = std::min<std::size_t>(variant_count.value_or(0), kMaxVariants);
    for (std::size_t v = 0; v < n; ++v) {
      auto glyph = sfnt::read_u16(d, *at + 4 + 4 * v);
      auto advance = sfnt::read_u16(d, *at + 6 + 4 * v);
      if (!glyph || !advance)
        break;
      c.variants.push_back({*glyph, float(*advance)});
    }
    if (auto assembly = sub_offset(d, *at, 0)) {
      auto part_count = sfnt::read_u16(d, *assembly + 4);
      std::size_t parts = std::min<std::size_t>(part_count.value_or(0), kMaxParts);
      for (std::size_t p = 0; p < parts; ++p) {
        std::size_t r = *assembly + 6 + 10 * p;
        auto glyph = sfnt::read_u16(d, r);
        auto start = sfnt::read_u16(d, r + 2);
        auto end = sfnt::read_u16(d, r + 4);
        auto full = sfnt::read_u16(d, r + 6);
        auto flags = sfnt::read_u16(d, r + 8);
        if (!glyph || !start || !end || !full || !flags)
          break;
        c.parts.push_back({*glyph, float(*start), float(*end), float(*full), bool(*flags & 1)});
      }
    }
    if (coverage[i] != kNoGlyph)
      out[coverage[i]] = std::move(c);
  }
}

std::mutex& table_cache_lock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<std::uint32_t, std::shared_ptr<const MathTable>>& table_cache() {
  static std::unordered_map<std::uint32_t, std::shared_ptr<const MathTable>> cache;
  return cache;
}

}  // namespace

std::optional<MathTable> MathTable::parse(std::span<const std::uint8_t> d) {
  std::size_t n = d.size();
  if (n < 2 || sfnt::u16(d, 0) != 1)
    return std::nullopt;
  if (n < 6)
    return std::nullopt;
  auto constants = sub_offset(d, 0, 4);
  if (!constants || *constants + 8 > n)
    return std::nullopt;
  MathTable t;
  std::size_t c = *constants;
  t.script_percent_scale_down = float(sfnt::i16(d, c));
  t.script_script_percent_scale_down = float(sfnt::i16(d, c + 2));
  t.delimited_sub_formula_min_height = float(sfnt::u16(d, c + 4));
  t.display_operator_min_height = float(sfnt::u16(d, c + 6));
  for (std::size_t i = 0; i < t.constants.size(); ++i) {
    auto v = sfnt::read_u16(d, c + 8 + 4 * i);
    t.constants[i] = v ? float(std::int16_t(*v)) : 0.0f;
  }
  if (auto raise = sfnt::read_u16(d, c + 212))
    t.radical_degree_bottom_raise_percent = float(std::int16_t(*raise));

  if (auto info = sub_offset(d, 0, 6)) {
    if (auto italics = sub_offset(d, *info, 0))
      read_glyph_values(d, *italics, t.italic_corrections);
    if (auto accents = sub_offset(d, *info, 2))
      read_glyph_values(d, *accents, t.top_accent_attachments);
  }
  if (n >= 10) {
    if (auto variants = sub_offset(d, 0, 8)) {
      std::size_t v = *variants;
      t.min_connector_overlap = float(sfnt::read_u16(d, v).value_or(0));
      auto vertical_count = sfnt::read_u16(d, v + 6).value_or(0);
      auto horizontal_count = sfnt::read_u16(d, v + 8).value_or(0);
      read_glyph_constructions(d, v, sub_offset(d, v, 2), vertical_count, 10, t.vertical_constructions);
      read_glyph_constructions(d, v, sub_offset(d, v, 4), horizontal_count,
                               10 + 2 * std::size_t(vertical_count), t.horizontal_constructions);
    }
  }
  return t;
}

std::shared_ptr<const MathTable> Face::math_table() const {
  {
    std::lock_guard lock(table_cache_lock());
    if (auto it = table_cache().find(id); it != table_cache().end())
      return it->second;
  }
  std::shared_ptr<const MathTable> table;
  if (auto font = sfnt::Font::open(data.bytes(), index)) {
    auto bytes = font->table(sfnt::tag("MATH"));
    if (!bytes.empty()) {
      if (auto parsed = MathTable::parse(bytes))
        table = std::make_shared<const MathTable>(std::move(*parsed));
    }
  }
  std::lock_guard lock(table_cache_lock());
  table_cache()[id] = table;
  return table;
}

MathFace math_face(FontDb& db, std::string_view family) {
  std::uint64_t generation = db.generation.load();
  {
    std::lock_guard lock(db.math_face_cache_lock);
    if (db.math_face_cache_generation != generation) {
      db.math_face_cache.clear();
      db.math_face_cache_generation = generation;
    } else if (auto it = db.math_face_cache.find(std::string(family)); it != db.math_face_cache.end()) {
      return *it->second;
    }
  }
  std::optional<MathFace> answer;
  std::vector<std::string_view> candidates = {family};
  candidates.insert(candidates.end(), std::begin(kMathFamilies), std::end(kMathFamilies));
  for (auto candidate : candidates) {
    if (!has_family(db, candidate))
      continue;
    auto face = face_for_style(db, candidate, "Regular");
    if (!ascii_eq(face->family, candidate))
      continue;
    if (auto table = face->math_table()) {
      face_by_id(face);
      answer = MathFace{face, table};
      break;
    }
  }
  if (!answer)
    answer = MathFace{resolve_face(db, family, false, false).face, nullptr};
  if (family.size() <= 256) {
    std::lock_guard lock(db.math_face_cache_lock);
    if (db.math_face_cache_generation == generation) {
      if (db.math_face_cache.size() >= 1024)
        db.math_face_cache.clear();
      db.math_face_cache[std::string(family)] = std::make_shared<const MathFace>(*answer);
    }
  }
  return *answer;
}

std::optional<InkBounds> glyph_ink_bounds(FontDb& db, const Face& face, std::uint32_t glyph) {
  auto path = glyph_path(db, face, glyph);
  if (path->empty())
    return std::nullopt;
  double x0 = std::numeric_limits<double>::infinity();
  double y0 = x0;
  double x1 = -x0;
  double y1 = -x0;
  auto add = [&](PathPoint p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  };
  // Extrema of a curve along one axis: the end points, and where the derivative is zero.
  auto quad_extrema = [&](PathPoint a, PathPoint b, PathPoint c) {
    for (int axis = 0; axis < 2; ++axis) {
      double p0 = axis ? a.y : a.x, p1 = axis ? b.y : b.x, p2 = axis ? c.y : c.x;
      double denominator = p0 - 2 * p1 + p2;
      if (denominator == 0)
        continue;
      double t = (p0 - p1) / denominator;
      if (t <= 0 || t >= 1)
        continue;
      double u = 1 - t;
      add({u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
  };
  auto cubic_point = [](PathPoint a, PathPoint b, PathPoint c, PathPoint e, double t) {
    double u = 1 - t;
    return PathPoint{u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * e.x,
                     u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * e.y};
  };
  auto cubic_extrema = [&](PathPoint a, PathPoint b, PathPoint c, PathPoint e) {
    for (int axis = 0; axis < 2; ++axis) {
      double p0 = axis ? a.y : a.x, p1 = axis ? b.y : b.x, p2 = axis ? c.y : c.x, p3 = axis ? e.y : e.x;
      double qa = -p0 + 3 * p1 - 3 * p2 + p3;
      double qb = 2 * (p0 - 2 * p1 + p2);
      double qc = p1 - p0;
      auto try_t = [&](double t) {
        if (t > 0 && t < 1)
          add(cubic_point(a, b, c, e, t));
      };
      if (std::fabs(qa) < 1e-12) {
        if (qb != 0)
          try_t(-qc / qb);
        continue;
      }
      double disc = qb * qb - 4 * qa * qc;
      if (disc < 0)
        continue;
      double root = std::sqrt(disc);
      try_t((-qb + root) / (2 * qa));
      try_t((-qb - root) / (2 * qa));
    }
  };
  PathPoint current{};
  for (const auto& e : *path) {
    switch (e.kind) {
      case PathKind::MoveTo:
      case PathKind::LineTo:
        add(e.points[0]);
        current = e.points[0];
        break;
      case PathKind::QuadTo:
        add(e.points[1]);
        quad_extrema(current, e.points[0], e.points[1]);
        current = e.points[1];
        break;
      case PathKind::CurveTo:
        add(e.points[2]);
        cubic_extrema(current, e.points[0], e.points[1], e.points[2]);
        current = e.points[2];
        break;
      case PathKind::Close:
        break;
    }
  }
  InkBounds b{float(x0), float(-y1), float(x1), float(-y0)};
  for (float v : {b.x_min, b.y_min, b.x_max, b.y_max}) {
    if (!std::isfinite(v))
      return std::nullopt;
  }
  return b;
}

}  // namespace scrivlane_fonts::fontdb
