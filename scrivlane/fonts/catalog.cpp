#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "scrivlane/fonts/detail.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/log.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/orders.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kMaxCollectionFaces = 256;
constexpr std::uint64_t kMappingBudget = 4'456'448;
constexpr std::size_t kMaxRanges = 131'072;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool catalogued_extension(const fs::path& path) {
  std::string name = path.filename().native();
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return false;
  auto extension = ascii_lower(name.substr(dot + 1));
  return extension == "ttf" || extension == "otf" || extension == "ttc" || extension == "otc";
}

void catalog_file(const fs::path& path, std::vector<CatalogEntry>& out) {
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file)
    return;
  auto header = read_at(file.get(), 0, 12);
  if (!header)
    return;
  auto h = sfnt::Bytes(reinterpret_cast<const std::uint8_t*>(header->data()), header->size());
  std::vector<std::uint64_t> offsets;
  if (sfnt::is_collection(h)) {
    std::uint32_t count = std::min(sfnt::u32(h, 8), kMaxCollectionFaces);
    auto table = read_at(file.get(), 12, 4 * std::size_t(count));
    if (!table)
      return;
    auto t = sfnt::Bytes(reinterpret_cast<const std::uint8_t*>(table->data()), table->size());
    for (std::uint32_t i = 0; i < count; ++i)
      offsets.push_back(sfnt::u32(t, 4 * i));
  } else {
    offsets.push_back(0);
  }
  for (auto offset : offsets) {
    auto descriptors = read_face_descriptors_from_file(file.get(), offset);
    if (!descriptors)
      continue;
    for (auto& d : *descriptors) {
      out.push_back({std::move(d.family), std::move(d.style), std::move(d.legacy_family),
                     std::move(d.localized_families), path, std::move(d.full_name),
                     std::move(d.postscript_name), d.is_cjk});
    }
  }
}

// The ranges of code points that the file's faces map, within the scan's limits.
std::vector<CodeRange> file_coverage(const std::string& bytes) {
  std::vector<CodeRange> ranges;
  auto data = FontData::shared(bytes);
  auto span = data.bytes();
  std::uint32_t count = 0;
  if (span.size() >= 12 && sfnt::is_collection(span)) {
    std::uint64_t claimed = sfnt::u32(span, 8);
    count = span.size() < 12 + 4 * claimed
                ? 0
                : std::uint32_t(std::min<std::uint64_t>(claimed, kMaxCollectionFaces));
  } else {
    count = sfnt::face_count(span);
  }
  std::uint64_t budget = kMappingBudget;
  for (std::uint32_t i = 0; i < count && budget > 0; ++i) {
    auto font = sfnt::Font::open(span, i);
    if (!font || font->table(sfnt::tag("cmap")).size() < 4)
      continue;
    auto face = detail::hb_face_of(data, i);
    hb_set_t* unicodes = hb_set_create();
    hb_face_collect_unicodes(face.get(), unicodes);
    hb_codepoint_t c = HB_SET_VALUE_INVALID;
    bool full = false;
    while (!full && budget > 0 && hb_set_next(unicodes, &c)) {
      --budget;
      if (!ranges.empty() && ranges.back().second + 1 == c) {
        ranges.back().second = c;
      } else if (!ranges.empty() && c >= ranges.back().first && c <= ranges.back().second) {
      } else {
        if (ranges.size() > kMaxRanges - 1) {
          merge_ranges(ranges);
          if (ranges.size() > kMaxRanges - 1)
            full = true;
        }
        if (!full)
          ranges.emplace_back(c, c);
      }
    }
    hb_set_destroy(unicodes);
    if (full)
      break;
  }
  merge_ranges(ranges);
  return ranges;
}

bool covers(const std::vector<CodeRange>& ranges, std::uint32_t c) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](std::uint32_t v, const CodeRange& r) { return v < r.first; });
  return it != ranges.begin() && std::prev(it)->second >= c;
}

void ensure_catalog(FontDb& db) {
  catalog_system_fonts(db);
}

std::vector<fs::path> family_catalog_paths(const std::vector<CatalogEntry>& catalog, std::string_view name) {
  std::vector<std::string> families;
  for (const auto& e : catalog) {
    if (catalog_entry_matches(e, name))
      families.push_back(e.family);
  }
  std::vector<fs::path> paths;
  for (const auto& e : catalog) {
    if (std::any_of(families.begin(), families.end(),
                    [&](const std::string& f) { return ascii_eq(f, e.family); })) {
      paths.push_back(e.path);
    }
  }
  return paths;
}

void rebuild_system_files(FontDb& db) {
  std::vector<SystemFontFile> old = std::move(db.system_files);
  std::vector<fs::path> paths;
  {
    std::shared_lock lock(db.catalog_lock);
    for (const auto& e : db.catalog)
      paths.push_back(e.path);
  }
  sort_paths(paths);
  db.system_files.clear();
  for (auto& path : paths) {
    auto it = std::find_if(old.begin(), old.end(),
                           [&](const SystemFontFile& f) { return same_path(f.path, path); });
    if (it != old.end()) {
      db.system_files.push_back(std::move(*it));
    } else {
      bool loaded = std::any_of(db.loaded_paths.begin(), db.loaded_paths.end(),
                                [&](const fs::path& p) { return same_path(p, path); });
      db.system_files.push_back({path, std::nullopt, loaded});
    }
  }
  db.system_files_built = true;
  db.seen_catalog_generation = db.catalog_generation.load();
}

}  // namespace

bool catalog_entry_matches(const CatalogEntry& entry, std::string_view name) {
  return ascii_eq(entry.family, name) || ascii_eq(entry.legacy_family, name) ||
         (entry.full_name && ascii_eq(*entry.full_name, name)) ||
         (entry.postscript_name && ascii_eq(*entry.postscript_name, name));
}

std::size_t catalog_system_fonts(FontDb& db) {
  std::call_once(db.catalog_once, [&] {
    if (db.system_folders)
      db.font_folders = system_font_folders();
    std::vector<CatalogEntry> entries;
    std::vector<fs::path> stack(db.font_folders.begin(), db.font_folders.end());
    std::vector<fs::path> visited;
    while (!stack.empty()) {
      fs::path folder = std::move(stack.back());
      stack.pop_back();
      std::error_code error;
      fs::path canonical = fs::canonical(folder, error);
      if (error)
        canonical = folder;
      if (std::find(visited.begin(), visited.end(), canonical) != visited.end())
        continue;
      visited.push_back(canonical);
      fs::directory_iterator it(folder, error);
      if (error)
        continue;
      for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
          break;
        const fs::path& item = it->path();
        std::error_code status_error;
        auto status = fs::status(item, status_error);
        if (status_error)
          continue;
        if (fs::is_directory(status)) {
          stack.push_back(item);
          continue;
        }
        if (!catalogued_extension(item))
          continue;
        catalog_file(item, entries);
      }
    }
    log_line(LogLevel::Debug, kLogTarget, fmt::format("cataloged {} system font faces", entries.size()));
    {
      std::unique_lock lock(db.catalog_lock);
      db.catalog = std::move(entries);
    }
    db.catalog_generation.fetch_add(1);
  });
  std::shared_lock lock(db.catalog_lock);
  return db.catalog.size();
}

std::vector<fs::path> family_files(FontDb& db, std::string_view family) {
  ensure_catalog(db);
  std::vector<fs::path> paths;
  {
    std::shared_lock lock(db.catalog_lock);
    paths = family_catalog_paths(db.catalog, family);
  }
  sort_paths(paths);
  return paths;
}

void load_family(FontDb& db, std::string_view family) {
  std::lock_guard hold(db.load_lock);
  {
    std::shared_lock lock(db.faces_lock);
    if (std::any_of(db.faces.begin(), db.faces.end(),
                    [&](const FaceRef& f) { return f->matches_family(family); })) {
      return;
    }
  }
  auto paths = family_files(db, family);
  std::vector<FontBlob> blobs;
  for (const auto& path : paths) {
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
      continue;
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
      bytes.append(buffer, got);
    if (std::ferror(file.get()))
      continue;
    blobs.push_back({std::move(bytes), std::nullopt});
  }
  add_font_data(db, std::move(blobs));
  std::lock_guard lock(db.system_files_lock);
  for (auto& f : db.system_files) {
    if (std::any_of(paths.begin(), paths.end(), [&](const fs::path& p) { return same_path(p, f.path); })) {
      f.loaded = true;
    }
  }
  db.loaded_paths.insert(db.loaded_paths.end(), paths.begin(), paths.end());
}

bool load_file_covering(FontDb& db, const std::vector<std::uint32_t>& wanted, bool whole_family) {
  std::vector<std::uint32_t> chars = wanted;
  std::unique_lock lock(db.system_files_lock);
  if (!db.system_files_built || db.seen_catalog_generation != db.catalog_generation.load())
    rebuild_system_files(db);
  for (std::size_t i = 0; i < db.system_files.size(); ++i) {
    auto& file = db.system_files[i];
    if (file.loaded)
      continue;
    std::optional<std::string> bytes;
    if (!file.coverage) {
      ++db.files_read;
      bytes = read_font_file(file.path);
      file.coverage = bytes ? file_coverage(*bytes) : std::vector<CodeRange>{};
    }
    if (!std::all_of(chars.begin(), chars.end(),
                     [&](std::uint32_t c) { return covers(*file.coverage, c); })) {
      continue;
    }
    file.loaded = true;
    std::vector<FontBlob> blobs;
    std::optional<std::string> family;
    if (whole_family) {
      ensure_catalog(db);
      std::shared_lock catalog(db.catalog_lock);
      for (const auto& e : db.catalog) {
        if (same_path(e.path, file.path)) {
          family = e.family;
          break;
        }
      }
    }
    if (family) {
      auto paths = family_files(db, *family);
      std::vector<fs::path> collected = {file.path};
      for (auto& other : db.system_files) {
        if (other.loaded)
          continue;
        if (std::any_of(paths.begin(), paths.end(),
                        [&](const fs::path& p) { return same_path(p, other.path); })) {
          other.loaded = true;
          collected.push_back(other.path);
        }
      }
      for (const auto& path : collected) {
        if (auto read = read_font_file(path))
          blobs.push_back({std::move(*read), std::nullopt});
      }
      db.files_read += blobs.size();
    } else {
      if (!bytes) {
        ++db.files_read;
        bytes = read_font_file(file.path);
      }
      if (!bytes)
        continue;
      blobs.push_back({std::move(*bytes), std::nullopt});
    }
    if (add_font_data(db, std::move(blobs)) > 0 && any_face_covers(db, chars))
      return true;
  }
  return false;
}

bool has_family(FontDb& db, std::string_view family) {
  {
    std::shared_lock lock(db.faces_lock);
    if (std::any_of(db.faces.begin(), db.faces.end(),
                    [&](const FaceRef& f) { return f->matches_family(family); })) {
      return true;
    }
  }
  ensure_catalog(db);
  {
    std::shared_lock lock(db.catalog_lock);
    if (std::any_of(db.catalog.begin(), db.catalog.end(),
                    [&](const CatalogEntry& e) { return catalog_entry_matches(e, family); })) {
      return true;
    }
  }
  return canonical_family_name(db, family).has_value();
}

std::optional<std::string> canonical_family_name(FontDb& db, std::string_view name) {
  {
    std::shared_lock lock(db.faces_lock);
    for (const auto& face : db.faces) {
      for (const auto& l : face->localized_families) {
        if (ascii_eq(l.name, name))
          return l.base;
      }
    }
  }
  ensure_catalog(db);
  std::shared_lock lock(db.catalog_lock);
  for (const auto& e : db.catalog) {
    for (const auto& l : e.localized_families) {
      if (ascii_eq(l.name, name))
        return l.base;
    }
  }
  return std::nullopt;
}

}  // namespace scrivlane_fonts::fontdb
