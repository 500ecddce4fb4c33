#include "scrivlane/docx/manifest.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace scrivlane_docx {
namespace {

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos)
      return fields;
    line.remove_prefix(tab + 1);
  }
}

bool writable(std::string_view field) {
  return !field.empty() && field.find_first_of("\t\n\r") == std::string_view::npos;
}

}  // namespace

Manifest parse_field_lines(std::string_view bytes) {
  const std::string text = repair_utf8(bytes);
  Manifest parts;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    const auto f = split_fields(line);
    if (f.size() == 3 && f[0] == "P") {
      if (parts.size() < ManifestLimits::kParts && !parts.contains(f[1]))
        parts.emplace(std::string(f[1]), ManifestPart{std::string(f[2]), {}});
    } else if (f.size() == 6 && f[0] == "R") {
      const auto part = parts.find(f[1]);
      if (part == parts.end())
        continue;
      auto& list = part->second.relationships.list;
      if (list.size() >= ManifestLimits::kRelationships || part->second.relationships.by_id(f[2]))
        continue;
      list.push_back({std::string(f[2]), std::string(f[3]), std::string(f[4]), f[5] == "E"});
    }
  }
  return parts;
}

std::string write_field_lines(const Manifest& manifest) {
  std::string out;
  for (const auto& [name, part] : manifest)
    if (writable(name) && writable(part.content_type))
      out += fmt::format("P\t{}\t{}\n", name, part.content_type);
  for (const auto& [name, part] : manifest)
    for (const auto& rel : part.relationships.list)
      if (writable(name) && writable(rel.id) && writable(rel.type) && writable(rel.target))
        out += fmt::format("R\t{}\t{}\t{}\t{}\t{}\n", name, rel.id, rel.type, rel.target,
                           rel.external ? "E" : "I");
  return out;
}

}  // namespace scrivlane_docx
