#include "scrivlane/fonts/describe.h"

#include <algorithm>

#include "scrivlane/fonts/detail.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

constexpr std::size_t kMaxLocalized = 64;
constexpr std::size_t kMaxDescribedTable = 1 << 20;

std::string record_text(hb_face_t* face, unsigned id, hb_language_t language) {
  unsigned length = hb_ot_name_get_utf8(face, id, language, nullptr, nullptr);
  std::string text(length + 1, '\0');
  unsigned size = length + 1;
  hb_ot_name_get_utf8(face, id, language, &size, text.data());
  text.resize(size);
  return text;
}

std::vector<LocalizedFamily> localized_names(hb_face_t* face,
                                             const std::string& family,
                                             const std::optional<std::string>& legacy) {
  std::vector<LocalizedFamily> out;
  unsigned count = 0;
  const hb_ot_name_entry_t* entries = hb_ot_name_list_names(face, &count);
  bool has_typographic = false;
  for (unsigned i = 0; i < count; ++i) {
    if (entries[i].name_id == 16 && !record_text(face, 16, entries[i].language).empty()) {
      has_typographic = true;
      break;
    }
  }
  struct Base {
    unsigned id;
    const std::string* name;
  };
  std::vector<Base> bases = {{16, &family}};
  if (has_typographic) {
    if (legacy)
      bases.push_back({1, &*legacy});
  } else {
    bases.push_back({1, &family});
  }
  for (const auto& base : bases) {
    for (unsigned i = 0; i < count; ++i) {
      if (entries[i].name_id != base.id)
        continue;
      std::string text = record_text(face, base.id, entries[i].language);
      if (text.empty())
        continue;
      const char* tag = hb_language_to_string(entries[i].language);
      std::string language = ascii_lower(tag ? tag : "");
      if (language == "en" || language.starts_with("en-"))
        continue;
      std::string name(trim_unicode(first_chars(text, 128)));
      if (name.empty() || ascii_eq(name, *base.name))
        continue;
      bool known = std::any_of(out.begin(), out.end(), [&](const LocalizedFamily& l) {
        return l.language == language && l.name == name;
      });
      if (known)
        continue;
      if (out.size() >= kMaxLocalized)
        return out;
      out.push_back({language, name, *base.name});
    }
  }
  return out;
}

std::vector<FaceDescriptor> describe(hb_face_t* face, bool has_fvar, std::uint32_t index, bool is_cjk) {
  std::vector<FaceDescriptor> out;
  auto family = detail::name_text(face, {16, 1});
  if (!family)
    return out;
  std::string style = detail::name_text(face, {17, 2}).value_or("Regular");
  auto legacy = detail::name_text(face, {1});
  auto localized = localized_names(face, *family, legacy);

  if (has_fvar) {
    unsigned instances = hb_ot_var_get_named_instance_count(face);
    unsigned axes = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> infos(axes);
    unsigned axis_count = axes;
    hb_ot_var_get_axis_infos(face, 0, &axis_count, infos.data());
    for (unsigned i = 0; i < instances; ++i) {
      hb_ot_name_id_t name_id = hb_ot_var_named_instance_get_subfamily_name_id(face, i);
      if (name_id == HB_OT_NAME_ID_INVALID)
        continue;
      auto instance_style = detail::name_text(face, {name_id});
      if (!instance_style)
        continue;
      bool repeated = std::any_of(out.begin(), out.end(), [&](const FaceDescriptor& d) {
        return ascii_eq(d.style, *instance_style);
      });
      if (repeated)
        continue;
      std::vector<float> coords(axes);
      unsigned coord_count = axes;
      hb_ot_var_named_instance_get_design_coords(face, i, &coord_count, coords.data());
      FaceDescriptor d;
      d.family = *family;
      d.style = *instance_style;
      d.legacy_family = instance_family_name(*family, *instance_style);
      for (const auto& l : localized) {
        if (ascii_eq(l.base, *family))
          d.localized_families.push_back(l);
      }
      for (unsigned a = 0; a < coord_count && a < axis_count; ++a) {
        char tag[4];
        hb_tag_to_string(infos[a].tag, tag);
        d.variations.push_back({std::string(tag, 4), coords[a]});
      }
      d.index = index;
      d.is_cjk = is_cjk;
      out.push_back(std::move(d));
    }
  }
  if (out.empty()) {
    FaceDescriptor d;
    d.family = *family;
    d.style = style;
    d.legacy_family = legacy && !ascii_eq(*legacy, *family) ? *legacy : instance_family_name(*family, style);
    d.localized_families = std::move(localized);
    d.full_name = detail::name_text(face, {4});
    d.postscript_name = detail::name_text(face, {6});
    d.index = index;
    d.is_cjk = is_cjk;
    out.push_back(std::move(d));
  }
  return out;
}

// Reads up to `length` bytes at `offset`; fewer at the end of the file.
std::string read_some(std::FILE* file, std::uint64_t offset, std::size_t length) {
  std::string buffer(length, '\0');
  if (fseeko(file, off_t(offset), SEEK_SET) != 0)
    return {};
  buffer.resize(std::fread(buffer.data(), 1, length, file));
  return buffer;
}

}  // namespace

std::vector<FaceDescriptor> describe_face(const FontData& data, std::uint32_t index) {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font)
    return {};
  auto face = detail::hb_face_of(data, index);
  bool cjk = detail::is_cjk_font(face.get(), font->table(sfnt::tag("OS/2")), font->table(sfnt::tag("cmap")));
  return describe(face.get(), font->table(sfnt::tag("fvar")).size() >= 16, index, cjk);
}

std::vector<FaceDescriptor> face_descriptors(const FontData& data) {
  std::vector<FaceDescriptor> out;
  std::uint32_t count = sfnt::face_count(data.bytes());
  for (std::uint32_t i = 0; i < count; ++i) {
    auto described = describe_face(data, i);
    std::move(described.begin(), described.end(), std::back_inserter(out));
  }
  return out;
}

std::string instance_family_name(std::string_view family, std::string_view style) {
  style = style.substr(0, style.find('{'));
  std::string words;
  std::size_t i = 0;
  while (i < style.size()) {
    while (i < style.size() && std::isspace(static_cast<unsigned char>(style[i])))
      ++i;
    std::size_t start = i;
    while (i < style.size() && !std::isspace(static_cast<unsigned char>(style[i])))
      ++i;
    if (i == start)
      break;
    auto word = style.substr(start, i - start);
    if (is_plain_style_word(word))
      continue;
    if (!words.empty())
      words.push_back(' ');
    words.append(word);
  }
  if (words.empty())
    return std::string(family);
  return std::string(family) + " " + words;
}

bool is_plain_style_word(std::string_view word) {
  if (word.size() >= 16)
    return false;
  for (auto plain : {"bold", "italic", "normal", "oblique", "regular"}) {
    if (ascii_eq(word, plain))
      return true;
  }
  return false;
}

std::optional<std::vector<FaceDescriptor>> read_face_descriptors_from_file(std::FILE* file,
                                                                           std::uint64_t offset) {
  std::string header = read_some(file, offset, 12);
  if (header.size() < 6)
    return std::nullopt;
  auto h = sfnt::Bytes(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
  std::size_t table_count = sfnt::u16(h, 4);
  std::string directory = read_some(file, offset + 12, 16 * table_count);
  if (directory.size() < 16)
    return std::nullopt;
  auto dir = sfnt::Bytes(reinterpret_cast<const std::uint8_t*>(directory.data()), directory.size());
  std::size_t entries = directory.size() / 16;
  static constexpr std::uint32_t outline_tags[] = {sfnt::tag("glyf"), sfnt::tag("CFF "), sfnt::tag("CFF2"),
                                                   sfnt::tag("VARC"), sfnt::tag("sbix"), sfnt::tag("CBDT")};
  bool drawable = false;
  for (std::size_t i = 0; i < entries && !drawable; ++i) {
    drawable = std::find(std::begin(outline_tags), std::end(outline_tags), sfnt::u32(dir, i * 16)) !=
               std::end(outline_tags);
  }
  if (!drawable)
    return std::nullopt;
  auto load = [&](std::uint32_t wanted) -> std::optional<std::string> {
    for (std::size_t i = 0; i < entries; ++i) {
      if (sfnt::u32(dir, i * 16) != wanted)
        continue;
      std::uint32_t at = sfnt::u32(dir, i * 16 + 8);
      std::uint32_t length = sfnt::u32(dir, i * 16 + 12);
      if (length > kMaxDescribedTable)
        return std::nullopt;
      auto bytes = read_at(file, at, length);
      if (!bytes)
        return std::nullopt;
      return std::move(*bytes);
    }
    return std::nullopt;
  };
  auto name = load(sfnt::tag("name"));
  if (!name)
    return std::nullopt;
  std::vector<std::pair<std::uint32_t, std::string>> tables;
  if (auto os2 = load(sfnt::tag("OS/2")))
    tables.emplace_back(sfnt::tag("OS/2"), std::move(*os2));
  if (auto fvar = load(sfnt::tag("fvar")))
    tables.emplace_back(sfnt::tag("fvar"), std::move(*fvar));
  tables.emplace_back(sfnt::tag("name"), std::move(*name));

  // A minimal font holding just those tables, for the naming code.
  std::string minimal;
  sfnt::append_u32(minimal, 0x00010000);
  sfnt::append_u16(minimal, tables.size() > 65535 ? 0 : std::uint32_t(tables.size()));
  minimal.append(6, '\0');
  std::uint64_t at = 12 + 16 * tables.size();
  for (const auto& [t, bytes] : tables) {
    sfnt::append_u32(minimal, t);
    sfnt::append_u32(minimal, 0);
    sfnt::append_u32(minimal, at > 0xFFFFFFFF ? 0 : std::uint32_t(at));
    sfnt::append_u32(minimal, std::uint32_t(bytes.size()));
    at += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& [t, bytes] : tables) {
    minimal.append(bytes);
    minimal.append((4 - bytes.size() % 4) % 4, '\0');
  }
  auto data = FontData::shared(std::move(minimal));
  auto face = detail::hb_face_of(data, 0);
  auto table_of = [&](std::uint32_t wanted) -> sfnt::Bytes {
    for (const auto& [t, bytes] : tables) {
      if (t == wanted)
        return sfnt::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return {};
  };
  bool cjk = detail::is_cjk_font(face.get(), table_of(sfnt::tag("OS/2")), {});
  return describe(face.get(), table_of(sfnt::tag("fvar")).size() >= 16, 0, cjk);
}

}  // namespace scrivlane_fonts::fontdb
