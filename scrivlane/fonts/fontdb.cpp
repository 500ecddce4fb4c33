#include "scrivlane/fonts/fontdb.h"

#include <algorithm>

#include "scrivlane/fonts/builtin.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/orders.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

// The extra compiled-in fonts that may accompany the built-in table; none are shipped.
std::span<const ExtraFont> extra_fonts() {
  return {};
}

std::shared_ptr<Face> build_face(const FontData& data, const FaceDescriptor& d) {
  auto face = Face::create(data, d.index, d.family, d.style, d.legacy_family, d.variations);
  if (face)
    face->localized_families = d.localized_families;
  return face;
}

void append_faces(std::vector<FaceRef>& faces, const FontData& data, const BuiltinFont* builtin) {
  for (auto& d : face_descriptors(data)) {
    if (builtin && builtin->family) {
      d.family = std::string(*builtin->family);
      d.style = std::string(builtin->style);
      d.legacy_family = std::string(builtin->legacy_family);
    }
    if (auto face = build_face(data, d))
      faces.push_back(std::move(face));
  }
}

std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t ClusterKeyHash::operator()(const ClusterKey& key) const {
  std::size_t h = mix(key.skip, std::size_t(key.bold) << 1 | std::size_t(key.italic));
  for (auto c : key.chars)
    h = mix(h, c);
  return h;
}

std::size_t ResolveKeyHash::operator()(const ResolveKey& key) const {
  return mix(std::hash<std::string>()(key.name), std::size_t(key.bold) << 1 | std::size_t(key.italic));
}

FontDb::FontDb(std::vector<std::filesystem::path> folders) : font_folders(std::move(folders)) {
  for (const auto& builtin : builtin_fonts())
    append_faces(faces, FontData::compiled_in(builtin.data), &builtin);
  for (const auto* extra : extra_font_load_order(extra_fonts())) {
    append_faces(faces, FontData::compiled_in(extra->data), nullptr);
  }
}

std::unique_ptr<FontDb> FontDb::over_system_folders() {
  auto db = std::make_unique<FontDb>(std::vector<std::filesystem::path>{});
  db->system_folders = true;
  return db;
}

std::size_t FontDb::face_count() const {
  std::shared_lock lock(faces_lock);
  return faces.size();
}

FontDb& instance() {
  // Built once, by the first user, and never destroyed: faces handed out live to the end.
  static FontDb* db = FontDb::over_system_folders().release();
  return *db;
}

const Face& face_by_id(const FaceRef& face) {
  static std::shared_mutex lock;
  static std::vector<FaceRef> pinned;
  std::uint32_t id = face->id;
  {
    std::shared_lock read(lock);
    if (id < pinned.size() && pinned[id])
      return *pinned[id];
  }
  std::unique_lock write(lock);
  if (pinned.size() < std::size_t(id) + 1)
    pinned.resize(std::size_t(id) + 1);
  if (!pinned[id])
    pinned[id] = face;
  return *pinned[id];
}

std::size_t add_font_data(FontDb& db, std::vector<FontBlob> blobs) {
  std::vector<FaceRef> built;
  for (auto& blob : blobs) {
    auto data = FontData::shared(std::move(blob.bytes));
    std::optional<std::string> alias;
    if (blob.alias) {
      std::string trimmed(first_chars(trim_unicode(*blob.alias), 128));
      if (!trimmed.empty())
        alias = std::move(trimmed);
    }
    for (const auto& d : face_descriptors(data)) {
      auto face = build_face(data, d);
      if (!face)
        continue;
      if (alias && !face->matches_family(*alias) &&
          std::none_of(face->localized_families.begin(), face->localized_families.end(),
                       [&](const LocalizedFamily& l) { return ascii_eq(l.name, *alias); })) {
        face->family = *alias;
        face->legacy_family = *alias;
      }
      built.push_back(std::move(face));
    }
  }
  std::size_t added = 0;
  std::unique_lock lock(db.faces_lock);
  for (auto& face : built) {
    bool present = std::any_of(db.faces.begin(), db.faces.end(), [&](const FaceRef& f) {
      return ascii_eq(f->family, face->family) && ascii_eq(f->style, face->style);
    });
    if (present)
      continue;
    db.faces.push_back(std::move(face));
    ++added;
  }
  return added;
}

std::size_t add_document_fonts(FontDb& db,
                               std::vector<std::pair<std::string, std::optional<std::string>>> fonts) {
  std::vector<FontBlob> blobs;
  for (auto& [bytes, family] : fonts)
    blobs.push_back({std::move(bytes), std::move(family)});
  std::size_t added = add_font_data(db, std::move(blobs));
  if (added > 0)
    fonts_changed(db);
  return added;
}

void fonts_changed(FontDb& db) {
  {
    std::unique_lock lock(db.char_fallback_lock);
    db.char_fallback_cache.clear();
  }
  db.generation.fetch_add(1);
}

}  // namespace scrivlane_fonts::fontdb
