#include "scrivlane/docx/embedded_fonts.h"

#include <fmt/format.h>

#include <array>
#include <optional>

#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kTarget = "scrivlane_docx::fonts";
constexpr std::string_view kFontTable = "word/fontTable.xml";

std::optional<std::string_view> kept(const scrivlane_doc::Document& doc, std::string_view key) {
  const auto it = doc.passthrough->find(std::string(key));
  if (it == doc.passthrough->end() || !it->second)
    return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(it->second->data()), it->second->size());
}

// The GUID's 16 bytes, last pair first; none when it is not 32 hexadecimal digits.
std::optional<std::array<unsigned char, 16>> font_key(std::string_view guid) {
  std::string digits;
  for (const char c : guid)
    if (c != '{' && c != '}' && c != '-')
      digits += c;
  if (digits.size() != 32)
    return std::nullopt;
  const auto nibble = [](char c) -> int {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  std::array<unsigned char, 16> key{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = nibble(digits[2 * i]), lo = nibble(digits[2 * i + 1]);
    if (hi < 0 || lo < 0)
      return std::nullopt;
    key[15 - i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return key;
}

}  // namespace

std::vector<EmbeddedFont> read_embedded_fonts(const scrivlane_doc::Document& doc) {
  std::vector<EmbeddedFont> fonts;
  const auto table_bytes = kept(doc, kFontTable);
  if (!table_bytes)
    return fonts;
  const auto table = parse_xml_tree(*table_bytes);
  const auto manifest_bytes = kept(doc, kEmbeddedPartsName);
  if (!table || !manifest_bytes)
    return fonts;
  const Manifest manifest = parse_field_lines(*manifest_bytes);
  const auto entry = manifest.find(kFontTable);
  if (entry == manifest.end() || entry->second.relationships.list.empty())
    return fonts;
  const Relationships& rels = entry->second.relationships;
  for (const auto& node : table->children) {
    const XmlElement* font = node.element();
    if (!font || font->name != "w:font")
      continue;
    for (const auto& child : font->children) {
      const XmlElement* embed = child.element();
      if (!embed || (embed->name != "w:embedRegular" && embed->name != "w:embedBold" &&
                     embed->name != "w:embedItalic" && embed->name != "w:embedBoldItalic"))
        continue;
      if (fonts.size() >= kMaxEmbeddedFonts) {
        warn(kTarget,
             fmt::format("docx: more than {} embedded fonts; the rest are not loaded", kMaxEmbeddedFonts));
        return fonts;
      }
      const auto id = embed->attr("r:id");
      const Relationship* rel = nullptr;
      for (const auto& candidate : rels.list)
        if (id && candidate.id == *id && !candidate.external) {
          rel = &candidate;
          break;
        }
      const auto data = rel ? kept(doc, rel->target) : std::nullopt;
      if (!data)
        continue;
      std::array<unsigned char, 16> key{};
      if (const auto guid = embed->attr("w:fontKey")) {
        const auto parsed = font_key(*guid);
        if (!parsed) {
          warn(kTarget, fmt::format("docx: embedded font {} has an unreadable key {}", rel->target, *guid));
          continue;
        }
        key = *parsed;
      }
      std::string bytes(*data);
      for (std::size_t i = 0; i < bytes.size() && i < 32; ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ key[i % 16]);
      fonts.push_back({std::string(font->attr("w:name").value_or("")), std::move(bytes)});
    }
  }
  return fonts;
}

}  // namespace scrivlane_docx
