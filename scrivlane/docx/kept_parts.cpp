// Kept source parts copied into a new package: fresh, clash-free names for the copies, every kept
// part a copy reaches copied along with it, and the relationships of the copies pointing at them.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "%2f" and "%5c" in any case, and backslashes, would read as folder separators to some
// consumers; they become underscores.
std::string clean_segment(std::string segment) {
  std::replace(segment.begin(), segment.end(), '\\', '_');
  for (bool again = true; again;) {
    again = false;
    const std::string low = lower(segment);
    for (const std::string_view escape : {"%2f", "%5c"})
      if (const auto at = low.find(escape); at != std::string::npos) {
        segment.replace(at, 3, "_");
        again = true;
        break;
      }
  }
  return segment;
}

constexpr std::string_view kFallbackName = "word/embeddings/part.xml";

}  // namespace

bool is_reserved_part_name(std::string_view name) {
  if (name.size() <= 4)
    return false;
  if (name.ends_with(".rels") || name.starts_with("_rels/"))
    return true;
  if (name.starts_with("docprops/"))
    return !name.starts_with("docprops/thumbnail.");
  return (name.starts_with("word/header") || name.starts_with("word/footer")) && name.ends_with(".xml");
}

std::string part_name_for_copy(StoryWriterContext& ctx, std::string_view source) {
  std::vector<std::string> kept;
  std::size_t start = 0;
  while (start <= source.size()) {
    const std::size_t slash = std::min(source.find('/', start), source.size());
    std::string segment = clean_segment(std::string(source.substr(start, slash - start)));
    start = slash + 1;
    if (segment.empty() || segment == "." || segment == "..")
      continue;
    if (segment.back() == '.') {
      while (!segment.empty() && segment.back() == '.')
        segment.pop_back();
      segment += '_';
    }
    kept.push_back(std::move(segment));
  }
  std::string candidate;
  for (const auto& s : kept)
    candidate += (candidate.empty() ? "" : "/") + s;
  if (candidate.empty() || is_reserved_part_name(lower(candidate)))
    candidate = kFallbackName;
  if (!ctx.used_part_names.contains(lower(candidate))) {
    ctx.used_part_names.insert(lower(candidate));
    return candidate;
  }
  const std::size_t slash = candidate.rfind('/');
  std::size_t dot = candidate.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    dot = candidate.size();
  const std::string stem = candidate.substr(0, dot), ext = candidate.substr(dot);
  auto& counter = ctx.name_counters.try_emplace(lower(candidate), 1).first->second;
  for (;;) {
    if (counter < std::numeric_limits<std::uint32_t>::max())
      ++counter;
    std::string name = fmt::format("{}_{}{}", stem, counter, ext);
    const std::string low = lower(name);
    if (!is_reserved_part_name(low) && !ctx.used_part_names.contains(low)) {
      ctx.used_part_names.insert(low);
      return name;
    }
    if (counter == std::numeric_limits<std::uint32_t>::max())
      return std::string(kFallbackName);  // unreachable with fewer than four billion parts
  }
}

bool has_kept_part(const StoryWriterContext& ctx, std::string_view name) {
  if (!ctx.kept_index.contains(name))
    return false;
  const auto it = ctx.doc.passthrough->find(std::string(name));
  return it != ctx.doc.passthrough->end() && it->second;
}

std::optional<std::string> copy_kept_part(StoryWriterContext& ctx,
                                          std::string_view source,
                                          std::map<std::string, std::string>& renames,
                                          std::vector<std::size_t>* positions) {
  if (const auto it = renames.find(std::string(source)); it != renames.end())
    return it->second;
  if (!has_kept_part(ctx, source))
    return std::nullopt;
  const std::string first = part_name_for_copy(ctx, source);
  renames[std::string(source)] = first;
  std::vector<std::string> work = {std::string(source)};
  while (!work.empty()) {
    const std::string name = std::move(work.back());
    work.pop_back();
    const auto entry = ctx.kept_index.find(name);
    const auto bytes = ctx.doc.passthrough->find(name);
    if (entry == ctx.kept_index.end() || bytes == ctx.doc.passthrough->end() || !bytes->second)
      continue;
    const std::string copy = renames.at(name);
    Relationships rels;
    for (const auto& rel : entry->second.relationships.list) {
      if (rel.external) {
        rels.list.push_back(rel);
        continue;
      }
      std::string target;
      if (const auto it = renames.find(rel.target); it != renames.end()) {
        target = it->second;
      } else if (has_kept_part(ctx, rel.target)) {
        target = part_name_for_copy(ctx, rel.target);
        renames[rel.target] = target;
        work.push_back(rel.target);
      } else {
        continue;
      }
      // The copied bytes still name their relationships by the recorded ids.
      rels.list.push_back({rel.id, rel.type, relative_part_path(copy, target), false});
    }
    const std::string& type = entry->second.content_type;
    if (positions)
      positions->push_back(ctx.added_parts.size());
    ctx.added_parts.push_back({copy, std::string(bytes->second->begin(), bytes->second->end()),
                               type.empty() ? std::string("application/octet-stream") : type,
                               std::move(rels)});
  }
  return first;
}

namespace {

constexpr std::string_view kCustomXmlType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
constexpr std::string_view kGlossaryType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/glossaryDocument";
constexpr std::size_t kMaxRootLines = 2048;

std::string_view kept_text(const StoryWriterContext& ctx, std::string_view key) {
  const auto it = ctx.doc.passthrough->find(std::string(key));
  if (it == ctx.doc.passthrough->end() || !it->second)
    return {};
  return {reinterpret_cast<const char*>(it->second->data()), it->second->size()};
}

// Lines of three TAB-separated fields (source letter, relationship type, target part), at most
// the first 2048.
std::vector<std::array<std::string_view, 3>> root_lines(std::string_view text) {
  std::vector<std::array<std::string_view, 3>> out;
  std::size_t seen = 0;
  for (std::size_t start = 0; start < text.size() && seen < kMaxRootLines; ++seen) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
    for (std::size_t at = 0; count <= 3;) {
      const std::size_t tab = std::min(line.find('\t', at), line.size());
      if (count < 3)
        fields[count] = line.substr(at, tab - at);
      ++count;
      if (tab == line.size())
        break;
      at = tab + 1;
    }
    if (count == 3)
      out.push_back(fields);
  }
  return out;
}

void write_roots(StoryWriterContext& ctx,
                 std::string_view record,
                 char letter,
                 bool custom_xml,
                 bool own_glossary,
                 Relationships& rels) {
  for (const auto& [source, type, target] : root_lines(kept_text(ctx, record))) {
    if (source.size() != 1 || source[0] != letter)
      continue;
    if (custom_xml && !rel_type_matches(type, kCustomXmlType))
      continue;
    if (!custom_xml && letter == 'D' && own_glossary && rel_type_matches(type, kGlossaryType))
      continue;
    const auto copy = copy_kept_part(ctx, target, ctx.kept_renames, nullptr);
    if (!copy)
      continue;
    rels.add(type, letter == 'D' ? relative_part_path("word/document.xml", *copy) : *copy, false);
  }
}

}  // namespace

void write_custom_xml_roots(StoryWriterContext& ctx, char letter, Relationships& rels) {
  write_roots(ctx, kCustomXmlRoots, letter, true, false, rels);
}

void write_unmodelled_roots(StoryWriterContext& ctx, char letter, bool own_glossary, Relationships& rels) {
  write_roots(ctx, kUnmodelledRoots, letter, false, own_glossary, rels);
}

}  // namespace scrivlane_docx
