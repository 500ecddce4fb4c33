#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

typedef struct hb_font_t hb_font_t;

namespace scrivlane_fonts {

// The bytes of one font file: compiled into the program, or a shared buffer. Every face made
// from the file shares it.
class FontData {
 public:
  FontData() = default;
  static FontData compiled_in(std::span<const std::uint8_t> bytes);
  static FontData shared(std::string bytes);

  std::span<const std::uint8_t> bytes() const { return view_; }
  bool is_compiled_in() const { return !owner_; }
  // Whether two values share one buffer.
  bool same_buffer(const FontData& other) const { return view_.data() == other.view_.data(); }

 private:
  std::shared_ptr<const std::string> owner_;
  std::span<const std::uint8_t> view_;
};

struct LocalizedFamily {
  std::string language;  // ASCII lower case; empty when unknown
  std::string name;
  std::string base;  // the family name it translates
};

struct Variation {
  std::string tag;  // four bytes, such as "wght"
  float value = 0;
};

enum class PathKind : std::uint8_t { MoveTo = 0, LineTo = 1, QuadTo = 2, CurveTo = 3, Close = 4 };

struct PathPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PathPoint&) const = default;
};

// One element of an outline; points in font units with y pointing down.
struct PathElement {
  PathKind kind = PathKind::Close;
  std::array<PathPoint, 3> points{};
  bool operator==(const PathElement&) const = default;
};

using GlyphPath = std::vector<PathElement>;

// The outline sink: coordinates arrive in font units with y up and are stored with y down.
class PathPen {
 public:
  void move_to(float x, float y);
  void line_to(float x, float y);
  void quad_to(float cx, float cy, float x, float y);
  void curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
  void close();
  GlyphPath take() { return std::move(elements_); }
  const GlyphPath& elements() const { return elements_; }

 private:
  GlyphPath elements_;
};

namespace fontdb {

struct MathTable;
struct ColorGlyphImage;

// One bit per code point of the Basic Multilingual Plane.
using Coverage = std::array<std::uint64_t, 1024>;

// One face of a font file, or one instance of a variable font. Immutable once published, except
// for the coverage set and the outline interpreter state, which are built once on first use.
class Face {
 public:
  // Nothing when the font cannot be opened at `index`.
  static std::shared_ptr<Face> create(FontData data,
                                      std::uint32_t index,
                                      std::string family,
                                      std::string style,
                                      std::string legacy_family,
                                      std::vector<Variation> variations);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  FontData data;
  std::uint32_t index = 0;
  std::string family;
  std::string style;
  std::string legacy_family;
  std::vector<LocalizedFamily> localized_families;
  std::optional<std::string> full_name;
  std::optional<std::string> postscript_name;
  std::vector<Variation> variations;
  // Normalised coordinates (2.14 fixed point), one per axis; empty without variations.
  std::vector<int> location;
  double units_per_em = 1000;
  double ascender = 0;
  double descender = 0;
  double cap_height = 0;
  double x_height = 0;
  std::uint32_t id = 0;
  float weight = 400;
  bool italic = false;

  // The shaping library's prepared font, variations applied; shared by every thread.
  hb_font_t* shaper_font() const { return shaper_font_; }

  bool matches_family(std::string_view name) const;
  bool lookup_glyph(std::uint32_t code_point) const;
  std::uint32_t glyph_index(std::uint32_t code_point) const;
  double glyph_advance(std::uint32_t glyph) const;
  bool has_color_glyphs() const;
  bool is_cjk() const;
  bool has_gsub() const;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> char_map() const;
  GlyphPath draw_outline(std::uint32_t glyph) const;
  const Coverage& coverage() const;
  // Ascent and descent (positive below the baseline) for line sizing, in font units.
  std::pair<double, double> line_metrics() const;
  std::shared_ptr<const MathTable> math_table() const;
  ColorGlyphImage color_glyph_image(std::uint16_t glyph, float size) const;

 private:
  Face() = default;
  struct OutlineState;
  OutlineState* outline_state() const;

  hb_font_t* shaper_font_ = nullptr;
  mutable std::once_flag coverage_once_;
  mutable std::unique_ptr<Coverage> coverage_;
  mutable std::once_flag outline_once_;
  mutable std::unique_ptr<OutlineState> outline_state_;
};

using FaceRef = std::shared_ptr<const Face>;

float weight_from_style_name(std::string_view style);
bool is_italic_style_name(std::string_view style);

}  // namespace fontdb
}  // namespace scrivlane_fonts
