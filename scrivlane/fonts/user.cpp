#include "scrivlane/fonts/user.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scrivlane/fonts/log.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxUserFaces = 256;

FontError unreadable(std::string detail) {
  return {FontError::Kind::Unreadable, 0, std::move(detail), {}};
}

std::pair<std::string, std::string> split_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

// Writes the whole file with O_EXCL|O_NOFOLLOW, so a planted link or file is never followed.
std::expected<void, std::string> write_new_file(const fs::path& path, std::string_view data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return std::unexpected(std::string(std::strerror(errno)));
  std::size_t written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      std::string error = std::strerror(errno);
      ::close(fd);
      return std::unexpected(error);
    }
    written += std::size_t(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0)
    return std::unexpected(std::string(std::strerror(errno)));
  return {};
}

}  // namespace

std::string user_font_file_name(std::string_view name, std::string_view plain) {
  auto slash = name.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  auto dot = last.rfind('.');
  if (dot != std::string_view::npos)
    last = last.substr(0, dot);
  std::string safe;
  sanitize_file_name(last, 64, safe);
  std::string stem(trim_unicode(safe));
  if (stem.empty() || stem.front() == '-')
    stem = "font" + stem;
  auto kind = font_kind(plain);
  const char* extension = kind == FontKind::Collection ? "ttc" : kind == FontKind::OpenType ? "otf" : "ttf";
  return stem + "." + extension;
}

std::string unique_user_font_name(const std::vector<UserFont>& entries, std::string_view proposed) {
  auto taken = [&](std::string_view name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const UserFont& u) { return ascii_eq(u.file_name, name); });
  };
  if (!taken(proposed))
    return std::string(proposed);
  auto [stem, extension] = split_extension(proposed);
  for (int n = 2; n <= 9999; ++n) {
    auto candidate = fmt::format("{}-{}.{}", stem, n, extension);
    if (!taken(candidate))
      return candidate;
  }
  return fmt::format("{}-x.{}", stem, extension);
}

std::expected<fs::path, std::string> store_font_file(const fs::path& folder,
                                                     std::string_view file_name,
                                                     std::string_view data) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return std::unexpected(error.message());
  std::string target(file_name);
  if (fs::exists(folder / target, error)) {
    auto [stem, extension] = split_extension(file_name);
    target = fmt::format("{}-x.{}", stem, extension);
    for (int n = 2; n <= 9999; ++n) {
      auto candidate = fmt::format("{}-{}.{}", stem, n, extension);
      if (!fs::exists(folder / candidate, error)) {
        target = candidate;
        break;
      }
    }
  }
  fs::path part = folder / fmt::format(".{}.part", target);
  fs::remove(part, error);
  if (auto written = write_new_file(part, data); !written) {
    fs::remove(part, error);
    return std::unexpected(written.error());
  }
  fs::rename(part, folder / target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return std::unexpected(error.message());
  }
  return folder / target;
}

std::expected<UserFontAdded, FontError> add_user_font(FontDb& db,
                                                      std::string_view name,
                                                      std::string_view bytes) {
  auto plain = normalize_font_data(bytes);
  if (!plain)
    return std::unexpected(plain.error());
  {
    std::shared_lock lock(db.user_fonts_lock);
    if (db.user_fonts.size() >= kMaxUserFonts)
      return std::unexpected(FontError{FontError::Kind::TooMany, 0, {}, {}});
  }
  auto data = FontData::shared(*plain);
  auto span = data.bytes();
  if (span.size() < 12)
    return std::unexpected(unreadable("not a valid OpenType file"));
  std::uint32_t count = sfnt::face_count(span);
  if (!sfnt::is_collection(span) && count == 0)
    return std::unexpected(unreadable("not a valid OpenType file"));
  std::vector<FaceDescriptor> descriptors;
  for (std::uint32_t i = 0; i < count && descriptors.size() <= kMaxUserFaces; ++i) {
    auto described = describe_face(data, i);
    std::move(described.begin(), described.end(), std::back_inserter(descriptors));
  }
  if (descriptors.empty())
    return std::unexpected(unreadable("no face with a family name"));
  if (descriptors.size() > kMaxUserFaces) {
    return std::unexpected(unreadable(fmt::format("more than {} faces", kMaxUserFaces)));
  }
  std::string proposed = user_font_file_name(name, *plain);
  std::vector<FaceRef> built;
  for (const auto& d : descriptors) {
    auto label = fmt::format("{} {}", d.family, d.style);
    auto face = Face::create(data, d.index, d.family, d.style, d.legacy_family, d.variations);
    if (!face)
      return std::unexpected(unreadable(fmt::format("{} doesn't parse", label)));
    auto font = sfnt::Font::open(span, d.index);
    if (!font || font->table(sfnt::tag("cmap")).size() < 4 || face->char_map().empty()) {
      return std::unexpected(unreadable(fmt::format("{} maps no characters", label)));
    }
    built.push_back(std::move(face));
  }

  std::unique_lock users(db.user_fonts_lock);
  if (db.user_fonts.size() >= kMaxUserFonts)
    return std::unexpected(FontError{FontError::Kind::TooMany, 0, {}, {}});
  std::string file_name = unique_user_font_name(db.user_fonts, proposed);
  std::vector<FaceRef> appended;
  {
    std::unique_lock faces(db.faces_lock);
    for (const auto& face : built) {
      bool present = std::any_of(db.faces.begin(), db.faces.end(), [&](const FaceRef& f) {
        return ascii_eq(f->family, face->family) && ascii_eq(f->style, face->style);
      });
      if (present)
        continue;
      db.faces.push_back(face);
      appended.push_back(face);
    }
  }
  if (appended.empty()) {
    std::vector<std::string> families;
    for (const auto& f : built)
      families.push_back(f->family);
    return std::unexpected(
        FontError{FontError::Kind::AlreadyAvailable, 0, {}, family_names_of(families, families.size())});
  }
  UserFont entry{file_name, {}, {}, std::nullopt};
  for (const auto& f : appended) {
    entry.names.emplace_back(f->family, f->style);
    entry.face_ids.push_back(f->id);
  }
  db.user_fonts.push_back(entry);
  std::optional<fs::path> folder = db.user_font_folder;
  users.unlock();
  fonts_changed(db);

  UserFontAdded added{entry.file_name, entry.names, entry.face_ids, std::nullopt, std::nullopt};
  if (!folder)
    return added;
  auto stored = store_font_file(*folder, file_name, *plain);
  if (!stored) {
    log_line(LogLevel::Warning, kUserLogTarget,
             fmt::format("couldn't store the font {} in {}: {}", name, folder->string(), stored.error()));
    added.note = fmt::format("added for this session only: couldn't store it in {}", folder->string());
    return added;
  }
  added.file_name = stored->filename().string();
  added.path = *stored;
  std::unique_lock lock(db.user_fonts_lock);
  for (auto& u : db.user_fonts) {
    if (u.face_ids == added.face_ids) {
      u.file_name = added.file_name;
      u.path = added.path;
    }
  }
  return added;
}

std::expected<std::vector<UserFont>, FontError> remove_user_font(FontDb& db, std::string_view family) {
  std::vector<UserFont> removed;
  {
    std::unique_lock users(db.user_fonts_lock);
    std::vector<std::uint32_t> ids;
    {
      std::shared_lock faces(db.faces_lock);
      for (const auto& f : db.faces) {
        if (f->matches_family(family))
          ids.push_back(f->id);
      }
    }
    std::vector<UserFont> kept;
    for (auto& u : db.user_fonts) {
      bool named = std::any_of(u.names.begin(), u.names.end(),
                               [&](const auto& n) { return ascii_eq(n.first, family); });
      bool held = std::any_of(u.face_ids.begin(), u.face_ids.end(), [&](std::uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
      });
      (named || held ? removed : kept).push_back(std::move(u));
    }
    db.user_fonts = std::move(kept);
  }
  if (removed.empty())
    return std::unexpected(FontError{FontError::Kind::NotAdded, 0, std::string(family), {}});
  std::vector<std::uint32_t> dropped;
  for (const auto& u : removed)
    dropped.insert(dropped.end(), u.face_ids.begin(), u.face_ids.end());
  {
    std::unique_lock faces(db.faces_lock);
    std::erase_if(db.faces, [&](const FaceRef& f) {
      return std::find(dropped.begin(), dropped.end(), f->id) != dropped.end();
    });
  }
  for (const auto& u : removed) {
    if (!u.path)
      continue;
    std::error_code error;
    fs::remove(*u.path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
      log_line(LogLevel::Warning, kUserLogTarget,
               fmt::format("couldn't delete the font file {}: {}", u.path->string(), error.message()));
    }
  }
  fonts_changed(db);
  return removed;
}

std::optional<fs::path> user_font_folder(const FontDb& db) {
  std::shared_lock lock(db.user_fonts_lock);
  return db.user_font_folder;
}

void set_user_font_folder(FontDb& db, std::optional<fs::path> folder) {
  std::unique_lock lock(db.user_fonts_lock);
  db.user_font_folder = std::move(folder);
}

}  // namespace scrivlane_fonts::fontdb
