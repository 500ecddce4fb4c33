#include "scrivlane/fonts/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scrivlane/fonts/color.h"
#include "scrivlane/fonts/detail.h"
#include "scrivlane/fonts/log.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts {

FontData FontData::compiled_in(std::span<const std::uint8_t> bytes) {
  FontData data;
  data.view_ = bytes;
  return data;
}

FontData FontData::shared(std::string bytes) {
  FontData data;
  data.owner_ = std::make_shared<const std::string>(std::move(bytes));
  data.view_ = {reinterpret_cast<const std::uint8_t*>(data.owner_->data()), data.owner_->size()};
  return data;
}

void PathPen::move_to(float x, float y) {
  elements_.push_back({PathKind::MoveTo, {{{x, -double(y)}}}});
}
void PathPen::line_to(float x, float y) {
  elements_.push_back({PathKind::LineTo, {{{x, -double(y)}}}});
}
void PathPen::quad_to(float cx, float cy, float x, float y) {
  elements_.push_back({PathKind::QuadTo, {{{cx, -double(cy)}, {x, -double(y)}}}});
}
void PathPen::curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  elements_.push_back({PathKind::CurveTo, {{{c1x, -double(c1y)}, {c2x, -double(c2y)}, {x, -double(y)}}}});
}
void PathPen::close() {
  elements_.push_back({PathKind::Close, {}});
}

namespace detail {
namespace {

std::mutex& ft_mutex() {
  static std::mutex mutex;
  return mutex;
}

FT_Library ft_library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return library;
}

void release_data(void* user) {
  delete static_cast<FontData*>(user);
}

}  // namespace

HbFace hb_face_of(const FontData& data, std::uint32_t index) {
  auto bytes = data.bytes();
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()),
                                   HB_MEMORY_MODE_READONLY, new FontData(data), release_data);
  HbFace face(hb_face_create(blob, index));
  hb_blob_destroy(blob);
  return face;
}

std::optional<std::string> name_text(hb_face_t* face, std::initializer_list<unsigned> ids) {
  unsigned count = 0;
  const hb_ot_name_entry_t* entries = hb_ot_name_list_names(face, &count);
  for (unsigned id : ids) {
    auto read = [&](hb_language_t language) {
      unsigned length = hb_ot_name_get_utf8(face, id, language, nullptr, nullptr);
      std::string text(length + 1, '\0');
      unsigned size = length + 1;
      hb_ot_name_get_utf8(face, id, language, &size, text.data());
      text.resize(size);
      return text;
    };
    // English first, as the naming table's readers expect; then the first language it has.
    std::string text = read(HB_LANGUAGE_INVALID);
    if (text.empty()) {
      for (unsigned i = 0; i < count; ++i) {
        if (entries[i].name_id != id)
          continue;
        text = read(entries[i].language);
        if (!text.empty())
          break;
      }
    }
    if (!text.empty())
      return text;
  }
  return std::nullopt;
}

bool is_cjk_font(hb_face_t* face, std::span<const std::uint8_t> os2, std::span<const std::uint8_t> cmap) {
  if (os2.size() >= 82 && sfnt::u16(os2, 0) != 0) {
    std::uint32_t pages = sfnt::u32(os2, 78);
    if (pages != 0)
      return pages & (0x1Fu << 17);
  }
  if (cmap.size() < 4)
    return false;
  hb_font_t* font = hb_font_create(face);
  hb_codepoint_t g;
  bool all = hb_font_get_nominal_glyph(font, 0x4E2D, &g) && hb_font_get_nominal_glyph(font, 0x56FD, &g) &&
             hb_font_get_nominal_glyph(font, 0x65E5, &g);
  hb_font_destroy(font);
  return all;
}

std::optional<FtFace> FtFace::open(const FontData& data, std::uint32_t index) {
  std::lock_guard lock(ft_mutex());
  FT_Library library = ft_library();
  if (!library)
    return std::nullopt;
  FT_Face face = nullptr;
  auto bytes = data.bytes();
  if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), FT_Long(index), &face) != 0) {
    return std::nullopt;
  }
  return FtFace(face);
}

FtFace::~FtFace() {
  if (!face_)
    return;
  std::lock_guard lock(ft_mutex());
  FT_Done_Face(face_);
}

}  // namespace detail

namespace fontdb {
namespace {

std::atomic<std::uint32_t> next_face_id{1};

bool has_cmap(const sfnt::Font& font) {
  return font.table(sfnt::tag("cmap")).size() >= 4;
}

// Draw callbacks of the shaping library, feeding a PathPen.
void draw_move(hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float x, float y, void*) {
  static_cast<PathPen*>(pen)->move_to(x, y);
}
void draw_line(hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float x, float y, void*) {
  static_cast<PathPen*>(pen)->line_to(x, y);
}
void draw_quad(hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
  static_cast<PathPen*>(pen)->quad_to(cx, cy, x, y);
}
void draw_cubic(hb_draw_funcs_t*,
                void* pen,
                hb_draw_state_t*,
                float c1x,
                float c1y,
                float c2x,
                float c2y,
                float x,
                float y,
                void*) {
  static_cast<PathPen*>(pen)->curve_to(c1x, c1y, c2x, c2y, x, y);
}
void draw_close(hb_draw_funcs_t*, void* pen, hb_draw_state_t*, void*) {
  static_cast<PathPen*>(pen)->close();
}

hb_draw_funcs_t* draw_funcs() {
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(f, draw_move, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(f, draw_line, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(f, draw_quad, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(f, draw_cubic, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(f, draw_close, nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// FreeType's outline decomposition into a PathPen (font units, 26.6 at a size of one unit per pixel).
int ft_move(const FT_Vector* p, void* pen) {
  auto* sink = static_cast<PathPen*>(pen);
  // FreeType starts each contour with a move and never closes one.
  if (!sink->elements().empty() && sink->elements().back().kind != PathKind::Close)
    sink->close();
  sink->move_to(float(p->x / 64.0), float(p->y / 64.0));
  return 0;
}
int ft_line(const FT_Vector* p, void* pen) {
  static_cast<PathPen*>(pen)->line_to(float(p->x / 64.0), float(p->y / 64.0));
  return 0;
}
int ft_conic(const FT_Vector* c, const FT_Vector* p, void* pen) {
  static_cast<PathPen*>(pen)->quad_to(float(c->x / 64.0), float(c->y / 64.0), float(p->x / 64.0),
                                      float(p->y / 64.0));
  return 0;
}
int ft_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* p, void* pen) {
  static_cast<PathPen*>(pen)->curve_to(float(c1->x / 64.0), float(c1->y / 64.0), float(c2->x / 64.0),
                                       float(c2->y / 64.0), float(p->x / 64.0), float(p->y / 64.0));
  return 0;
}

struct Slant {
  float weight = 400;
  bool italic = false;
};

Slant style_attributes(const sfnt::Font& font) {
  Slant s;
  auto os2 = font.table(sfnt::tag("OS/2"));
  auto head = font.table(sfnt::tag("head"));
  std::uint16_t mac_style = head.size() >= 54 ? sfnt::u16(head, 44) : 0;
  if (os2.size() >= 78) {
    s.weight = sfnt::u16(os2, 4);
    std::uint16_t selection = sfnt::u16(os2, 62);
    s.italic = (selection & 1) || (selection & (1 << 9));
  } else {
    s.weight = (mac_style & 1) ? 700 : 400;
    s.italic = mac_style & 2;
  }
  return s;
}

}  // namespace

struct Face::OutlineState {
  detail::FtFace face;
  std::mutex lock;
};

std::shared_ptr<Face> Face::create(FontData data,
                                   std::uint32_t index,
                                   std::string family,
                                   std::string style,
                                   std::string legacy_family,
                                   std::vector<Variation> variations) {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font)
    return nullptr;
  std::shared_ptr<Face> face(new Face);
  auto hb_face = detail::hb_face_of(data, index);
  hb_font_t* shaper = hb_font_create(hb_face.get());
  if (!variations.empty()) {
    std::vector<hb_variation_t> settings;
    for (const auto& v : variations) {
      if (v.tag.size() != 4)
        continue;
      settings.push_back({hb_tag_from_string(v.tag.data(), 4), v.value});
    }
    if (font->table(sfnt::tag("fvar")).size() >= 16) {
      hb_font_set_variations(shaper, settings.data(), unsigned(settings.size()));
      unsigned length = 0;
      const int* coords = hb_font_get_var_coords_normalized(shaper, &length);
      face->location.assign(coords, coords + length);
    }
  }
  hb_font_make_immutable(shaper);
  face->shaper_font_ = shaper;

  unsigned upem = hb_face_get_upem(hb_face.get());
  hb_position_t ascent = 0;
  hb_position_t descent = 0;
  hb_position_t cap = 0;
  hb_position_t x_height = 0;
  auto hhea = font->table(sfnt::tag("hhea"));
  if (!hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascent) &&
      hhea.size() >= 8) {
    ascent = sfnt::i16(hhea, 4);
  }
  if (!hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descent) &&
      hhea.size() >= 8) {
    descent = sfnt::i16(hhea, 6);
  }
  hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap);
  hb_ot_metrics_get_position(shaper, HB_OT_METRICS_TAG_X_HEIGHT, &x_height);

  Slant slant = style_attributes(*font);
  float weight = slant.weight;
  auto find = [&](std::string_view t) -> const Variation* {
    for (const auto& v : variations) {
      if (v.tag == t)
        return &v;
    }
    return nullptr;
  };
  if (const auto* w = find("wght")) {
    weight = w->value;
  } else if (!variations.empty()) {
    weight = weight_from_style_name(style);
  } else if (weight < 600) {
    std::string_view legacy = legacy_family;
    while (!legacy.empty() && std::isspace(static_cast<unsigned char>(legacy.back())))
      legacy.remove_suffix(1);
    auto space = legacy.find_last_of(" \t\n\r\f\v");
    std::string last = ascii_lower(space == std::string_view::npos ? legacy : legacy.substr(space + 1));
    if (last == "extrabold" || last == "ultrabold")
      weight = 800;
    if (last == "black" || last == "heavy")
      weight = 900;
  }
  bool italic;
  if (const auto* i = find("ital")) {
    italic = i->value >= 0.5f;
  } else if (const auto* s = find("slnt")) {
    italic = std::fabs(s->value) > 0.1f;
  } else if (slant.italic) {
    italic = true;
  } else {
    italic = is_italic_style_name(style);
  }

  face->id = next_face_id.fetch_add(1);
  if (variations.empty()) {
    face->full_name = detail::name_text(hb_face.get(), {4});
    face->postscript_name = detail::name_text(hb_face.get(), {6});
  }
  face->units_per_em = upem == 0 ? 1 : upem;
  face->ascender = ascent;
  face->descender = -double(descent);
  face->cap_height = cap > 0 ? cap : 0.72 * face->ascender;
  face->x_height = x_height > 0 ? x_height : 0.5 * face->ascender;
  face->weight = weight;
  face->italic = italic;
  face->data = std::move(data);
  face->index = index;
  face->family = std::move(family);
  face->style = std::move(style);
  face->legacy_family = std::move(legacy_family);
  face->variations = std::move(variations);
  return face;
}

Face::~Face() {
  hb_font_destroy(shaper_font_);
}

bool Face::matches_family(std::string_view name) const {
  return ascii_eq(family, name) || ascii_eq(legacy_family, name) ||
         (full_name && ascii_eq(*full_name, name)) || (postscript_name && ascii_eq(*postscript_name, name));
}

const Coverage& Face::coverage() const {
  std::call_once(coverage_once_, [&] {
    auto set = std::make_unique<Coverage>();
    set->fill(0);
    auto font = sfnt::Font::open(data.bytes(), index);
    if (font && has_cmap(*font)) {
      hb_set_t* unicodes = hb_set_create();
      hb_face_collect_unicodes(hb_font_get_face(shaper_font_), unicodes);
      hb_codepoint_t c = HB_SET_VALUE_INVALID;
      while (hb_set_next(unicodes, &c) && c <= 0xFFFF)
        (*set)[c / 64] |= std::uint64_t(1) << (c % 64);
      hb_set_destroy(unicodes);
    }
    coverage_ = std::move(set);
  });
  return *coverage_;
}

bool Face::lookup_glyph(std::uint32_t c) const {
  if (c < 0x10000)
    return (coverage()[c / 64] >> (c % 64)) & 1;
  return glyph_index(c) != 0;
}

std::uint32_t Face::glyph_index(std::uint32_t c) const {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font || !has_cmap(*font))
    return 0;
  hb_codepoint_t glyph = 0;
  if (!hb_font_get_nominal_glyph(shaper_font_, c, &glyph))
    return 0;
  return glyph;
}

double Face::glyph_advance(std::uint32_t glyph) const {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font || !font->has_table(sfnt::tag("hmtx")) ||
      glyph >= hb_face_get_glyph_count(hb_font_get_face(shaper_font_))) {
    return units_per_em * 0.5;
  }
  return hb_font_get_glyph_h_advance(shaper_font_, glyph);
}

bool Face::has_color_glyphs() const {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font)
    return false;
  return font->has_table(sfnt::tag("COLR")) || font->has_table(sfnt::tag("sbix")) ||
         font->has_table(sfnt::tag("CBDT"));
}

bool Face::has_gsub() const {
  auto font = sfnt::Font::open(data.bytes(), index);
  return font && font->table(sfnt::tag("GSUB")).size() >= 10;
}

bool Face::is_cjk() const {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font)
    return false;
  return detail::is_cjk_font(hb_font_get_face(shaper_font_), font->table(sfnt::tag("OS/2")),
                             font->table(sfnt::tag("cmap")));
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> Face::char_map() const {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font || !has_cmap(*font))
    return pairs;
  hb_set_t* unicodes = hb_set_create();
  hb_face_collect_unicodes(hb_font_get_face(shaper_font_), unicodes);
  hb_codepoint_t c = HB_SET_VALUE_INVALID;
  while (hb_set_next(unicodes, &c)) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(shaper_font_, c, &glyph))
      pairs.emplace_back(c, glyph);
  }
  hb_set_destroy(unicodes);
  // The set walks code points in order, one mapping each.
  return pairs;
}

Face::OutlineState* Face::outline_state() const {
  std::call_once(outline_once_, [&] {
    auto ft = detail::FtFace::open(data, index);
    if (!ft || !FT_IS_TRICKY(ft->get()))
      return;
    FT_Face f = ft->get();
    bool ok = FT_Set_Pixel_Sizes(f, 0, FT_UInt(units_per_em)) == 0;
    if (ok && std::any_of(location.begin(), location.end(), [](int c) { return c != 0; })) {
      std::vector<FT_Fixed> coords;
      for (int c : location)
        coords.push_back(FT_Fixed(c) * 4);  // 2.14 to 16.16
      ok = FT_Set_Var_Blend_Coordinates(f, FT_UInt(coords.size()), coords.data()) == 0;
    }
    if (!ok) {
      log_line(LogLevel::Warning, kLogTarget,
               fmt::format("Cannot initialize outline interpreter for {}", family));
      return;
    }
    outline_state_.reset(new OutlineState{std::move(*ft), {}});
  });
  return outline_state_.get();
}

GlyphPath Face::draw_outline(std::uint32_t glyph) const {
  if (!sfnt::Font::open(data.bytes(), index))
    return {};
  PathPen pen;
  if (auto* state = outline_state()) {
    std::lock_guard lock(state->lock);
    FT_Face f = state->face.get();
    FT_Error error = FT_Load_Glyph(f, glyph, FT_LOAD_NO_BITMAP);
    if (error == 0 && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      static const FT_Outline_Funcs funcs = {ft_move, ft_line, ft_conic, ft_cubic, 0, 0};
      error = FT_Outline_Decompose(&f->glyph->outline, &funcs, &pen);
      if (error == 0 && !pen.elements().empty())
        pen.close();
    }
    if (error != 0) {
      const char* text = FT_Error_String(error);
      log_line(LogLevel::Warning, kLogTarget,
               fmt::format("Cannot draw glyph {} in {}: {}", glyph, family,
                           text ? text : fmt::format("error {}", error)));
      return {};
    }
    return pen.take();
  }
  hb_font_get_glyph_shape(shaper_font_, glyph, draw_funcs(), &pen);
  return pen.take();
}

float weight_from_style_name(std::string_view style) {
  std::string key = style_key(style);
  struct Rule {
    std::string_view words[2];
    float weight;
  };
  static constexpr Rule rules[] = {
      {{"extralight", "ultralight"}, 200},
      {{"semibold", "demibold"}, 600},
      {{"extrabold", "ultrabold"}, 800},
      {{"hairline", "thin"}, 100},
      {{"light"}, 300},
      {{"medium"}, 500},
      {{"bold"}, 700},
      {{"black"}, 900},
      {{"heavy"}, 900},
  };
  for (const auto& rule : rules) {
    for (auto word : rule.words) {
      if (!word.empty() && contains(key, word))
        return rule.weight;
    }
  }
  return 400;
}

bool is_italic_style_name(std::string_view style) {
  std::string key = style_key(style);
  return contains(key, "italic") || contains(key, "oblique") || key == "it";
}

}  // namespace fontdb
}  // namespace scrivlane_fonts
