#include "scrivlane/engine/io.h"

#include <fmt/format.h>
#include <cmath>
#include <filesystem>

#include "scrivlane/engine/files.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace fs = std::filesystem;
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool valid_utf8(std::string_view s) {
  return text::encode(text::decode(s)) == s;
}

// The components of a canonical path start with those of the folder.
bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty())
      continue;
    if (p == path.end() || *p != *f)
      return false;
  }
  return true;
}

// Marks the cache as borrowed while one load runs.
struct InUse {
  explicit InUse(LinkedFileCache& c) : cache(c) { cache.in_use = true; }
  ~InUse() { cache.in_use = false; }
  LinkedFileCache& cache;
};

}  // namespace

SharedBytes load_linked_file(LinkedFileCache& cache, std::string_view reference) {
  if (cache.in_use)
    return nullptr;  // a nested load is a programming error; refuse it rather than corrupt the cache
  InUse guard(cache);
  const std::size_t cut = reference.find_first_of("?#");
  if (reference.empty() || cut == 0)
    return nullptr;
  reference = reference.substr(0, cut);
  if (reference.starts_with("//"))
    return nullptr;
  if (const std::size_t colon = reference.find(':');
      colon != std::string_view::npos && reference.substr(0, colon).find('/') == std::string_view::npos)
    return nullptr;
  std::string decoded;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] == '%' && i + 2 < reference.size() && hex_value(reference[i + 1]) >= 0 &&
        hex_value(reference[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex_value(reference[i + 1]) * 16 + hex_value(reference[i + 2])));
      i += 2;
    } else {
      decoded.push_back(reference[i]);
    }
  }
  if (!valid_utf8(decoded))
    return nullptr;
  const fs::path relative(decoded);
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
      decoded.starts_with('\\'))
    return nullptr;
  if (!cache.base)
    return nullptr;
  std::error_code ec;
  const fs::path base(*cache.base);
  const fs::path canonical = fs::canonical(base / relative, ec);
  if (ec || !inside(canonical, base))
    return nullptr;
  const std::string key = canonical.string();
  for (const auto& [path, bytes] : cache.entries)
    if (path == key) {
      if (cache.budget < bytes->size()) {
        cache.budget = 0;
        return nullptr;
      }
      cache.budget -= bytes->size();
      return bytes;
    }
  const std::uint64_t limit = std::min(cache.budget, cache.per_file_limit);
  auto bytes = read_file_quietly(key, limit);
  if (!bytes)
    return nullptr;
  if (bytes->size() > cache.budget) {
    cache.budget = 0;
    return nullptr;
  }
  cache.budget -= bytes->size();
  if (bytes->size() > limit)
    return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(*bytes));
  if (cache.entries.size() < LinkedFileCache::kMaxEntries)
    cache.entries.emplace_back(key, shared);
  return shared;
}

void fit_pictures_to_width(scrivlane_doc::Paragraph& p, float width) {
  bool changed = false;
  for (scrivlane_doc::InlineObject& object : p.objects) {
    auto* image = std::get_if<scrivlane_doc::Image>(&object);
    if (!image || image->float_.wrap != scrivlane_doc::WrapType::Inline)
      continue;
    if (!std::isfinite(image->w) || image->w <= width)
      continue;
    image->h = std::max(1.0f, image->h * (width / image->w));
    image->w = width;
    changed = true;
  }
  if (changed)
    p.renew_stamp();
}

std::expected<std::uint64_t, std::string> read_page_number(std::string_view item,
                                                           std::uint64_t page_count,
                                                           std::string_view digits) {
  const std::string bad = fmt::format("`{}` isn't a page or a range like 2-4", item);
  if (digits.empty())
    return std::unexpected(bad);
  std::uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return std::unexpected(bad);
    if (__builtin_mul_overflow(n, 10u, &n) || __builtin_add_overflow(n, static_cast<unsigned>(c - '0'), &n))
      return std::unexpected(bad);
  }
  if (n < 1 || n > page_count)
    return std::unexpected(fmt::format("page {} doesn't exist; the document has {} page{}", n, page_count,
                                       page_count == 1 ? "" : "s"));
  return n;
}

std::string ExportError::text() const {
  if (std::holds_alternative<NoPages>(kind))
    return "the document has no pages to export";
  if (const auto* m = std::get_if<PageMissing>(&kind))
    return fmt::format("page {} does not exist", m->page);
  return fmt::format("PDF writing failed: {}", std::get<Pdf>(kind).message);
}

std::string io_error_text(std::string_view context, std::string_view os_error) {
  return fmt::format("{}: {}", context, os_error);
}
std::string rename_error_text(std::string_view os_error) {
  return fmt::format("Could not rename document: {}", os_error);
}
std::string package_error_text(std::string_view path, std::string_view package_error) {
  return fmt::format("{}: {}", path, package_error);
}

}  // namespace scrivlane_engine
