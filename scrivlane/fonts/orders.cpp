#include "scrivlane/fonts/orders.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "scrivlane/fonts/names.h"

namespace scrivlane_fonts::fontdb {
namespace {

std::string unicode_lower(const std::string& name) {
  std::string out;
  icu::UnicodeString::fromUTF8(name).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::vector<std::string_view> components(const std::string& path) {
  std::vector<std::string_view> out;
  std::string_view p = path;
  std::size_t i = 0;
  bool leading = true;
  if (!p.empty() && (p[0] == '/' || p[0] == '\\')) {
    out.push_back("/");
    leading = false;
  }
  while (i < p.size()) {
    while (i < p.size() && (p[i] == '/' || p[i] == '\\'))
      ++i;
    std::size_t start = i;
    while (i < p.size() && p[i] != '/' && p[i] != '\\')
      ++i;
    if (i == start)
      break;
    auto name = p.substr(start, i - start);
    if (name == "." && !leading)
      continue;
    out.push_back(name);
    leading = false;
  }
  return out;
}

}  // namespace

std::pair<bool, bool> extra_font_key(const ExtraFont& font) {
  return {!contains(font.family, "Mincho"), font.style != "Regular"};
}

std::vector<const ExtraFont*> jpan_extra_fonts(std::span<const ExtraFont> fonts) {
  std::vector<const ExtraFont*> out;
  for (const auto& f : fonts) {
    if (std::find(f.scripts.begin(), f.scripts.end(), "Jpan") != f.scripts.end())
      out.push_back(&f);
  }
  return out;
}

std::vector<const ExtraFont*> extra_font_load_order(std::span<const ExtraFont> fonts) {
  auto out = jpan_extra_fonts(fonts);
  std::stable_sort(out.begin(), out.end(), [](const ExtraFont* a, const ExtraFont* b) {
    return extra_font_key(*a) < extra_font_key(*b);
  });
  for (const auto& f : fonts) {
    if (std::find(out.begin(), out.end(), &f) == out.end())
      out.push_back(&f);
  }
  return out;
}

void sort_family_names(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return unicode_lower(a) < unicode_lower(b);
  });
  dedup_family_names(names);
}

void dedup_family_names(std::vector<std::string>& names) {
  auto end = std::unique(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return ascii_eq(a, b); });
  names.erase(end, names.end());
}

bool path_before(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto ca = components(a.native());
  auto cb = components(b.native());
  return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  return components(a.native()) == components(b.native());
}

void sort_paths(std::vector<std::filesystem::path>& paths) {
  std::stable_sort(paths.begin(), paths.end(), path_before);
  paths.erase(std::unique(paths.begin(), paths.end(), same_path), paths.end());
}

void sort_char_map(std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              pairs.end());
}

}  // namespace scrivlane_fonts::fontdb
