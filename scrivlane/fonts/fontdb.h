#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/face.h"
#include "scrivlane/fonts/files.h"

// The engine's process-wide font database: the compiled-in faces, installed fonts loaded on
// demand, fonts that documents carry and fonts the user adds; family resolution, fallback faces,
// outlines and the caches that serve them. Any thread may use it.
namespace scrivlane_fonts::fontdb {

struct MathFace;

// Font bytes to register, with an optional family name to give faces that lack it.
struct FontBlob {
  std::string bytes;
  std::optional<std::string> alias;
};

// One face of one installed font file, as the catalogue knows it without loading the file.
struct CatalogEntry {
  std::string family;
  std::string style;
  std::string legacy_family;
  std::vector<LocalizedFamily> localized_families;
  std::filesystem::path path;
  std::optional<std::string> full_name;
  std::optional<std::string> postscript_name;
  bool is_cjk = false;
};

struct SystemFontFile {
  std::filesystem::path path;
  std::optional<std::vector<CodeRange>> coverage;  // merged ranges, computed when first needed
  bool loaded = false;
};

struct UserFont {
  std::string file_name;
  std::vector<std::pair<std::string, std::string>> names;  // (family, style) per face
  std::vector<std::uint32_t> face_ids;
  std::optional<std::filesystem::path> path;
};

// A face for a family name, and how it differs from what was asked for.
struct ResolvedFace {
  FaceRef face;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
  bool fallback = false;
};

struct ClusterKey {
  std::vector<std::uint32_t> chars;  // sorted, without repeats
  std::uint32_t skip = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const ClusterKey&) const = default;
};
struct ClusterKeyHash {
  std::size_t operator()(const ClusterKey& key) const;
};

struct ResolveKey {
  std::string name;
  bool bold = false;
  bool italic = false;
  bool operator==(const ResolveKey&) const = default;
};
struct ResolveKeyHash {
  std::size_t operator()(const ResolveKey& key) const;
};

class FontDb {
 public:
  // Builds the database with the compiled-in faces only; the folders are not touched until a
  // lookup misses.
  explicit FontDb(std::vector<std::filesystem::path> font_folders);
  // The same over the system's font folders, which are looked up only when first scanned
  // (asking the desktop where its fonts live reads its configuration).
  static std::unique_ptr<FontDb> over_system_folders();
  FontDb(const FontDb&) = delete;
  FontDb& operator=(const FontDb&) = delete;

  std::vector<std::filesystem::path> font_folders;
  bool system_folders = false;  // font_folders are filled by the first scan

  mutable std::shared_mutex faces_lock;
  std::vector<FaceRef> faces;

  std::mutex glyph_path_lock;
  std::unordered_map<std::uint64_t, std::shared_ptr<const GlyphPath>> glyph_path_cache;

  mutable std::shared_mutex char_fallback_lock;
  std::unordered_map<std::uint64_t, FaceRef> char_fallback_cache;
  std::size_t char_fallback_faces_seen = 0;

  mutable std::shared_mutex cluster_fallback_lock;
  std::unordered_map<ClusterKey, FaceRef, ClusterKeyHash> cluster_fallback_cache;
  std::size_t cluster_fallback_faces_seen = 0;
  std::size_t cluster_fallback_chars_total = 0;

  mutable std::shared_mutex catalog_lock;
  std::vector<CatalogEntry> catalog;

  mutable std::shared_mutex user_fonts_lock;
  std::vector<UserFont> user_fonts;
  std::optional<std::filesystem::path> user_font_folder;

  // Moves on after every change of the set of faces made by documents or by the user.
  std::atomic<std::uint64_t> generation{0};

  std::mutex fallback_state_lock;
  std::unordered_set<std::uint32_t> hopeless_chars;
  std::set<std::string> tried_fallback_families;
  bool on_demand_loading = true;

  std::mutex system_files_lock;
  std::vector<SystemFontFile> system_files;
  bool system_files_built = false;
  std::uint32_t seen_catalog_generation = 0;
  std::vector<std::filesystem::path> loaded_paths;
  std::uint64_t files_read = 0;

  std::once_flag catalog_once;
  std::atomic<std::uint32_t> catalog_generation{0};
  std::mutex load_lock;
  std::mutex fallback_search_lock;

  // The answers of family resolution and of the math face choice, for the generation they
  // were made under.
  std::mutex resolve_cache_lock;
  std::uint64_t resolve_cache_generation = 0;
  std::unordered_map<ResolveKey, ResolvedFace, ResolveKeyHash> resolve_cache;
  std::mutex math_face_cache_lock;
  std::uint64_t math_face_cache_generation = 0;
  std::unordered_map<std::string, std::shared_ptr<const MathFace>> math_face_cache;

  std::size_t face_count() const;
};

// The process-wide database, built on first use over the system's font folders.
FontDb& instance();

// Pins the face for the rest of the process and returns it.
const Face& face_by_id(const FaceRef& face);

// Registers the faces of each blob not yet present by family and style; returns how many.
std::size_t add_font_data(FontDb& db, std::vector<FontBlob> blobs);
// Registers the fonts a document carries (bytes, optional family name); returns how many faces.
std::size_t add_document_fonts(FontDb& db,
                               std::vector<std::pair<std::string, std::optional<std::string>>> fonts);
// Resets the caches that depend on the set of faces and moves the generation on.
void fonts_changed(FontDb& db);

// Fixed line metrics of the symbol families, as fractions of the em.
std::optional<std::pair<double, double>> symbol_font_metrics(std::string_view family);
// The built-in face of last resort (the compiled-in "Source Sans 3" Regular).
FaceRef default_face();
bool any_face_covers(const FontDb& db, const std::vector<std::uint32_t>& chars);

// The installed-font catalogue (scanned once per database, on first need) and loading on demand.
std::size_t catalog_system_fonts(FontDb& db);
std::vector<std::filesystem::path> family_files(FontDb& db, std::string_view family);
void load_family(FontDb& db, std::string_view family);
bool load_file_covering(FontDb& db, const std::vector<std::uint32_t>& chars, bool whole_family);
bool has_family(FontDb& db, std::string_view family);
std::optional<std::string> canonical_family_name(FontDb& db, std::string_view name);
bool catalog_entry_matches(const CatalogEntry& entry, std::string_view name);

// Faces by family and style ("Bold", "Semibold Italic", "Regular{wght:650}").
FaceRef find_face(FontDb& db, std::string_view family, std::string_view style);
FaceRef face_for_style(FontDb& db, std::string_view family, std::string_view style);
std::vector<std::string> family_names(FontDb& db);

// Family resolution through alias lists, with synthetic bold and italic.
ResolvedFace resolve_face(FontDb& db, std::string_view family, bool bold, bool italic);
std::string_view strip_charset_suffix(std::string_view name);
bool is_thai_family(std::string_view name);
struct FamilyAliases {
  std::vector<std::string_view> families;
  bool specific = true;
};
FamilyAliases family_aliases(std::string_view name);

// Fallback faces for characters the chosen face lacks.
FaceRef fallback_face_for_char(FontDb& db, std::uint32_t ch, std::uint32_t skip, bool bold, bool italic);
FaceRef fallback_face_for_cluster(FontDb& db,
                                  const std::vector<std::uint32_t>& chars,
                                  std::uint32_t skip,
                                  bool bold,
                                  bool italic);
std::pair<FaceRef, std::size_t> loaded_face_for_char(const FontDb& db, std::uint32_t ch, std::uint32_t skip);
std::pair<FaceRef, std::size_t> loaded_face_for_cluster(const FontDb& db,
                                                        const std::vector<std::uint32_t>& chars,
                                                        std::uint32_t skip);
bool load_fallback_for_char(FontDb& db, std::uint32_t ch);

// The shared outline of a glyph, from the cache of at most 50,000 paths.
std::shared_ptr<const GlyphPath> glyph_path(FontDb& db, const Face& face, std::uint32_t glyph);

}  // namespace scrivlane_fonts::fontdb
