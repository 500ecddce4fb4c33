#include <unicode/uchar.h>

#include <algorithm>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/scripts.h"

namespace scrivlane_fonts::fontdb {
namespace {

constexpr std::string_view kGeneralFallbackFamilies[] = {
    "Helvetica Neue",      "Arial",         "Segoe UI",         "Noto Sans",
    "DejaVu Sans",         "PingFang SC",   "Hiragino Sans",    "Hiragino Kaku Gothic ProN",
    "Apple SD Gothic Neo", "Heiti SC",      "STHeiti",          "Microsoft YaHei",
    "Yu Gothic",           "Malgun Gothic", "Noto Sans CJK SC", "Noto Sans CJK JP",
    "Arial Unicode MS",    "Apple Symbols", "Segoe UI Symbol",  "Noto Sans Symbols",
    "Noto Sans Symbols2",  "Noto Emoji",    "Segoe UI Emoji",   "Apple Color Emoji",
    "Noto Color Emoji"};

constexpr std::size_t kMaxCharEntries = 20'000;
constexpr std::size_t kMaxClusterEntries = 4'096;
constexpr std::size_t kMaxClusterChars = 1'048'576;
constexpr std::size_t kMaxHopeless = 65'536;

std::uint64_t char_key(std::uint32_t ch, std::uint32_t skip) {
  return std::uint64_t(ch) << 32 | skip;
}

bool is_white_space(std::uint32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || u_isUWhiteSpace(UChar32(c));
}

bool is_control(std::uint32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

template <typename Key, typename Fits>
std::pair<FaceRef, std::size_t> first_ranked(const FontDb& db, std::uint32_t skip, Key key, Fits fits) {
  std::shared_lock lock(db.faces_lock);
  std::vector<const FaceRef*> candidates;
  for (const auto& f : db.faces) {
    if (f->id != skip)
      candidates.push_back(&f);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const FaceRef* a, const FaceRef* b) { return key(**a) < key(**b); });
  for (const auto* f : candidates) {
    if (fits(**f))
      return {*f, db.faces.size()};
  }
  return {nullptr, db.faces.size()};
}

const char* style_name(bool bold, bool italic) {
  return bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : nullptr;
}

FaceRef styled(FontDb& db,
               FaceRef plain,
               const std::vector<std::uint32_t>& chars,
               std::uint32_t skip,
               bool bold,
               bool italic) {
  const char* style = style_name(bold, italic);
  if (!plain || !style)
    return plain;
  auto sibling = face_for_style(db, plain->family, style);
  bool fits =
      ascii_eq(sibling->family, plain->family) && sibling->id != skip &&
      std::all_of(chars.begin(), chars.end(), [&](std::uint32_t c) { return sibling->lookup_glyph(c); });
  return fits ? sibling : plain;
}

}  // namespace

std::pair<FaceRef, std::size_t> loaded_face_for_char(const FontDb& db, std::uint32_t ch, std::uint32_t skip) {
  bool needs_script = needs_script_font(ch);
  return first_ranked(
      db, skip, [&](const Face& f) { return fallback_key_for_char(f, ch, needs_script); },
      [&](const Face& f) { return f.lookup_glyph(ch); });
}

std::pair<FaceRef, std::size_t> loaded_face_for_cluster(const FontDb& db,
                                                        const std::vector<std::uint32_t>& chars,
                                                        std::uint32_t skip) {
  bool has_rtl = std::any_of(chars.begin(), chars.end(), is_rtl_char);
  std::optional<std::uint32_t> script_char;
  for (auto c : chars) {
    if (needs_script_font(c)) {
      script_char = c;
      break;
    }
  }
  return first_ranked(
      db, skip, [&](const Face& f) { return fallback_key_for_cluster(f, has_rtl, script_char); },
      [&](const Face& f) {
        return std::all_of(chars.begin(), chars.end(), [&](auto c) { return f.lookup_glyph(c); });
      });
}

bool load_fallback_for_char(FontDb& db, std::uint32_t ch) {
  if (is_white_space(ch))
    return false;
  {
    std::lock_guard lock(db.fallback_state_lock);
    if (!db.on_demand_loading || db.hopeless_chars.contains(ch))
      return false;
  }
  catalog_system_fonts(db);
  std::vector<std::string> installed;
  {
    std::shared_lock lock(db.catalog_lock);
    for (const auto& e : db.catalog)
      installed.push_back(e.family);
  }
  std::vector<std::string_view> candidates;
  for (auto f : script_fallback_families(ch))
    candidates.push_back(f);
  if (is_rtl_char(ch)) {
    for (auto f : rtl_preferred_families())
      candidates.push_back(f);
  }
  for (auto f : kGeneralFallbackFamilies)
    candidates.push_back(f);
  auto maps = [&] {
    std::shared_lock lock(db.faces_lock);
    return std::any_of(db.faces.begin(), db.faces.end(),
                       [&](const FaceRef& f) { return f->lookup_glyph(ch); });
  };
  for (auto name : candidates) {
    {
      std::shared_lock lock(db.faces_lock);
      if (std::any_of(db.faces.begin(), db.faces.end(),
                      [&](const FaceRef& f) { return f->matches_family(name); })) {
        continue;
      }
    }
    if (std::none_of(installed.begin(), installed.end(),
                     [&](const std::string& i) { return ascii_eq(i, name); })) {
      continue;
    }
    {
      std::lock_guard lock(db.fallback_state_lock);
      if (!db.tried_fallback_families.insert(std::string(name)).second)
        continue;
    }
    load_family(db, name);
    if (maps())
      return true;
  }
  if (load_file_covering(db, {ch}, false))
    return true;
  std::lock_guard lock(db.fallback_state_lock);
  if (db.hopeless_chars.size() >= kMaxHopeless)
    db.hopeless_chars.clear();
  db.hopeless_chars.insert(ch);
  return false;
}

FaceRef fallback_face_for_char(FontDb& db, std::uint32_t ch, std::uint32_t skip, bool bold, bool italic) {
  std::size_t count = db.face_count();
  FaceRef plain;
  bool hit = false;
  {
    std::shared_lock lock(db.char_fallback_lock);
    if (db.char_fallback_faces_seen == count && !db.char_fallback_cache.empty()) {
      auto it = db.char_fallback_cache.find(char_key(ch, skip));
      if (it != db.char_fallback_cache.end()) {
        plain = it->second;
        hit = true;
      }
    }
  }
  if (!hit) {
    std::size_t seen = 0;
    bool found = false;
    if (ch == 0x25CF) {
      auto times = [&]() -> FaceRef {
        auto f = find_face(db, "Times New Roman", "Regular");
        return f && f->id != skip && f->lookup_glyph(ch) ? f : nullptr;
      };
      plain = times();
      if (!plain) {
        bool loading;
        {
          std::lock_guard lock(db.fallback_state_lock);
          loading = db.on_demand_loading;
        }
        if (loading) {
          load_family(db, "Times New Roman");
          plain = times();
        }
      }
      if (plain) {
        found = true;
        seen = db.face_count();
      }
    }
    if (!found) {
      std::tie(plain, seen) = loaded_face_for_char(db, ch, skip);
      if (!plain) {
        std::lock_guard search(db.fallback_search_lock);
        std::tie(plain, seen) = loaded_face_for_char(db, ch, skip);
        if (!plain && load_fallback_for_char(db, ch))
          std::tie(plain, seen) = loaded_face_for_char(db, ch, skip);
      }
    }
    if (db.face_count() == seen) {
      std::unique_lock lock(db.char_fallback_lock);
      if (db.char_fallback_faces_seen != seen || db.char_fallback_cache.size() > kMaxCharEntries - 1) {
        db.char_fallback_cache.clear();
        db.char_fallback_faces_seen = seen;
      }
      db.char_fallback_cache[char_key(ch, skip)] = plain;
    }
  }
  return styled(db, plain, {ch}, skip, bold, italic);
}

FaceRef fallback_face_for_cluster(FontDb& db,
                                  const std::vector<std::uint32_t>& given,
                                  std::uint32_t skip,
                                  bool bold,
                                  bool italic) {
  if (given.empty())
    return nullptr;
  std::vector<std::uint32_t> chars = given;
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
  ClusterKey key{chars, skip, bold, italic};
  std::size_t count = db.face_count();
  {
    std::shared_lock lock(db.cluster_fallback_lock);
    if (db.cluster_fallback_faces_seen == count && !db.cluster_fallback_cache.empty()) {
      auto it = db.cluster_fallback_cache.find(key);
      if (it != db.cluster_fallback_cache.end())
        return it->second;
    }
  }
  auto [face, seen] = loaded_face_for_cluster(db, chars, skip);
  if (!face) {
    for (auto c : chars) {
      bool mapped;
      {
        std::shared_lock lock(db.faces_lock);
        mapped = std::any_of(db.faces.begin(), db.faces.end(),
                             [&](const FaceRef& f) { return f->id != skip && f->lookup_glyph(c); });
      }
      if (mapped)
        continue;
      if (load_fallback_for_char(db, c)) {
        std::tie(face, seen) = loaded_face_for_cluster(db, chars, skip);
        if (face)
          break;
      }
    }
  }
  if (!face) {
    bool loading;
    {
      std::lock_guard lock(db.fallback_state_lock);
      loading = db.on_demand_loading;
    }
    if (loading && std::none_of(chars.begin(), chars.end(), is_control))
      load_file_covering(db, chars, true);
    std::tie(face, seen) = loaded_face_for_cluster(db, chars, skip);
  }
  face = styled(db, face, chars, skip, bold, italic);
  std::unique_lock lock(db.cluster_fallback_lock);
  if (db.cluster_fallback_faces_seen != seen || db.cluster_fallback_cache.size() > kMaxClusterEntries - 1 ||
      db.cluster_fallback_chars_total + chars.size() > kMaxClusterChars) {
    db.cluster_fallback_cache.clear();
    db.cluster_fallback_faces_seen = seen;
    db.cluster_fallback_chars_total = 0;
  }
  db.cluster_fallback_chars_total += chars.size();
  db.cluster_fallback_cache[std::move(key)] = face;
  return face;
}

}  // namespace scrivlane_fonts::fontdb
