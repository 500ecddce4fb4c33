#include "scrivlane/fonts/fontdb.h"

namespace scrivlane_fonts::fontdb {

// Outlines are drawn outside the lock: two threads missing on one glyph both draw it and the
// later store wins.
std::shared_ptr<const GlyphPath> glyph_path(FontDb& db, const Face& face, std::uint32_t glyph) {
  std::uint64_t key = std::uint64_t(face.id) << 32 | glyph;
  {
    std::lock_guard lock(db.glyph_path_lock);
    if (auto it = db.glyph_path_cache.find(key); it != db.glyph_path_cache.end())
      return it->second;
  }
  auto path = std::make_shared<const GlyphPath>(face.draw_outline(glyph));
  std::lock_guard lock(db.glyph_path_lock);
  if (db.glyph_path_cache.size() > 49'999)
    db.glyph_path_cache.clear();
  db.glyph_path_cache[key] = path;
  return path;
}

}  // namespace scrivlane_fonts::fontdb
