// Font database benchmark: the first font question answered cold (database built, installed
// fonts catalogued), family resolution and fallback per character warm, and glyph outlines per
// second; fontconfig's FcFontSort answers the same fallback questions and FreeType draws the same
// outlines in the same run.
//
// usage: fonts_bench [font folder, default /usr/share/fonts]

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/fontdb.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Characters of several scripts, as a multilingual document asks for them.
const std::vector<std::uint32_t> kFallbackChars = {
    'A',    0x00E9, 0x0416,  0x03A9,  0x0E01, 0x0E19, 0x0627, 0x0644, 0x05D0, 0x0915, 0x0995, 0x1780,
    0x2603, 0x2200, 0x1F600, 0x1F680, 0x20AC, 0x2192, 0x0B95, 0x0C95, 0x10D0, 0x0531, 0x1200, 0x13A0};

const std::vector<std::string> kFamilies = {"Arial",          "Times New Roman", "Calibri",       "Cambria",
                                            "Courier New",    "Liberation Sans", "Source Sans 3", "Inter",
                                            "TH Sarabun New", "Made Up Family",  "Consolas",      "Garamond"};

void report(const char* what, double ours, double peer, const char* unit) {
  // The ratio is the peer's time over ours: above 1 we are faster.
  std::printf("%-44s ours %12.3f %s   peer %12.3f %s   ratio %.2fx\n", what, ours, unit, peer, unit,
              ours > 0 ? peer / ours : 0.0);
}

// fontconfig's fallback: the first font of the sorted set that has the character.
std::string fontconfig_fallback(FcConfig* config, std::uint32_t ch) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, ch);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  std::string family;
  if (set) {
    for (int i = 0; i < set->nfont && family.empty(); ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
          FcCharSetHasChar(has, ch)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
          family = (const char*)name;
      }
    }
    FcFontSetDestroy(set);
  }
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return family;
}

int ft_move(const FT_Vector*, void* n) {
  return ++*static_cast<long*>(n), 0;
}
int ft_line(const FT_Vector*, void* n) {
  return ++*static_cast<long*>(n), 0;
}
int ft_conic(const FT_Vector*, const FT_Vector*, void* n) {
  return ++*static_cast<long*>(n), 0;
}
int ft_cubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) {
  return ++*static_cast<long*>(n), 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : "/usr/share/fonts";

  // Cold: the database built from its compiled-in faces, then the first miss catalogues the folder.
  auto start = Clock::now();
  FontDb db({folder});
  double built = seconds_since(start);
  start = Clock::now();
  auto first = resolve_face(db, "Calibri", false, false);
  double first_answer = seconds_since(start);
  start = Clock::now();
  FcConfig* config = FcInitLoadConfigAndFonts();
  auto peer_first = fontconfig_fallback(config, 'A');
  double peer_cold = seconds_since(start);
  std::printf("database built (no disk)                      %.3f ms; %zu catalogued faces\n", built * 1e3,
              db.catalog.size());
  report("first question answered, cold (ms)", (built + first_answer) * 1e3, peer_cold * 1e3, "ms");
  std::printf("  ours: %s; fontconfig: %s\n", first.face->family.c_str(), peer_first.c_str());

  // Warm: family resolution from the cache (the first round loads what the names need).
  const int rounds = 2000;
  std::size_t sink = 0;
  for (int r = 0; r < 4; ++r) {
    for (const auto& family : kFamilies)
      resolve_face(db, family, r & 1, r & 2);
  }
  start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (const auto& family : kFamilies)
      sink += resolve_face(db, family, r & 1, r & 2).face->id;
  }
  double resolve = seconds_since(start) / (rounds * kFamilies.size());
  std::printf("%-44s ours %12.3f us\n", "family resolution, warm (per name)", resolve * 1e6);

  // Fallback per character: the first pass loads what it needs, the timed passes are warm.
  for (auto ch : kFallbackChars)
    fallback_face_for_char(db, ch, 0, false, false);
  start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (auto ch : kFallbackChars) {
      auto face = fallback_face_for_char(db, ch, 0, false, false);
      sink += face ? face->id : 0;
    }
  }
  double ours_fallback = seconds_since(start) / (rounds * kFallbackChars.size());
  const int peer_rounds = 20;
  start = Clock::now();
  for (int r = 0; r < peer_rounds; ++r) {
    for (auto ch : kFallbackChars)
      sink += fontconfig_fallback(config, ch).size();
  }
  double peer_fallback = seconds_since(start) / (peer_rounds * kFallbackChars.size());
  report("fallback per character, warm (us)", ours_fallback * 1e6, peer_fallback * 1e6, "us");
  for (auto ch : kFallbackChars) {
    auto face = fallback_face_for_char(db, ch, 0, false, false);
    std::printf("  U+%04X  ours %-24s fontconfig %s\n", ch, face ? face->family.c_str() : "(none)",
                fontconfig_fallback(config, ch).c_str());
  }

  // Outlines: every glyph of one face, drawn afresh, then from the shared cache.
  auto path = folder / "truetype/liberation2/LiberationSans-Regular.ttf";
  FILE* file = std::fopen(path.c_str(), "rb");
  std::string bytes;
  if (file) {
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      bytes.append(buffer, got);
    std::fclose(file);
  }
  auto data = FontData::shared(bytes);
  auto d = describe_face(data, 0);
  if (!d.empty()) {
    auto face = Face::create(data, 0, d[0].family, d[0].style, d[0].legacy_family, {});
    std::uint32_t glyphs = 2000;
    start = Clock::now();
    for (std::uint32_t g = 0; g < glyphs; ++g)
      sink += face->draw_outline(g).size();
    double ours_draw = seconds_since(start) / glyphs;
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face ft;
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                       &ft);
    static const FT_Outline_Funcs funcs = {ft_move, ft_line, ft_conic, ft_cubic, 0, 0};
    long elements = 0;
    start = Clock::now();
    for (std::uint32_t g = 0; g < glyphs; ++g) {
      if (FT_Load_Glyph(ft, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        FT_Outline_Decompose(&ft->glyph->outline, &funcs, &elements);
      }
    }
    double peer_draw = seconds_since(start) / glyphs;
    report("glyph outline drawn (us per glyph)", ours_draw * 1e6, peer_draw * 1e6, "us");
    std::printf("%-44s ours %12.0f /s   peer %12.0f /s\n", "glyph outlines per second", 1 / ours_draw,
                1 / peer_draw);
    for (std::uint32_t g = 0; g < glyphs; ++g)
      glyph_path(db, *face, g);
    start = Clock::now();
    for (int r = 0; r < 20; ++r) {
      for (std::uint32_t g = 0; g < glyphs; ++g)
        sink += glyph_path(db, *face, g)->size();
    }
    std::printf("%-44s ours %12.0f /s\n", "glyph outlines from the cache",
                20.0 * glyphs / seconds_since(start));
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
  }
  FcConfigDestroy(config);
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
