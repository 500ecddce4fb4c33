// The VBA project of a macro-enabled document: kept with its related parts when a package is
// read, and written back only into packages that can hold macros.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "scrivlane/docx/vba_project.h"

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {

namespace {

constexpr std::string_view kVbaType = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
constexpr std::string_view kProject = "word/vbaProject.bin";
constexpr std::string_view kRelated = "scrivlane:vbaProject.related";
constexpr std::size_t kMaxRelated = 64;

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool has_line_breaks(std::string_view s) {
  return s.find_first_of("\t\n\r") != std::string_view::npos;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos)
      return out;
    start = at + 1;
  }
}

}  // namespace

void read_vba_project(DocxReader& r) {
  const Relationship* rel = nullptr;
  for (const auto& candidate : r.main_rels.list)
    if (rel_type_matches(candidate.type, kVbaType)) {
      rel = &candidate;
      break;
    }
  if (!rel || rel->external)
    return;
  const PartBytes project = r.package.part(rel->target);
  if (!project || project->empty())
    return;
  auto& kept = r.document.passthrough.mut();
  kept[std::string(kProject)] =
      std::make_shared<const std::vector<std::uint8_t>>(project->begin(), project->end());
  if (!r.content_types)
    r.content_types = ContentTypes::read(r.package);
  std::string text;
  std::size_t count = 0;
  for (const auto& related : read_rels(r.package, rel->target).list) {
    if (related.external)
      continue;
    std::string name = related.target;
    if (lower(name).starts_with("word/"))
      name = "word/" + name.substr(5);
    const std::string type = r.content_types->content_type_of(name).value_or("application/octet-stream");
    const std::string low = lower(name);
    if (name.size() <= 5 || !name.starts_with("word/") || low.ends_with(".rels") ||
        low == lower(rel->target) || low == lower(kProject) || related.type.empty() ||
        has_line_breaks(related.type) || has_line_breaks(name) || type.empty() || has_line_breaks(type)) {
      spdlog::warn("docx: not carrying VBA-related part {}", name);
      continue;
    }
    const PartBytes bytes = r.package.part(related.target);
    if (!bytes) {
      spdlog::warn("docx: VBA-related part {} is missing; keeping the project without it", name);
      continue;
    }
    if (count == kMaxRelated) {
      spdlog::warn("docx: more than {} VBA-related parts; the rest are dropped", kMaxRelated);
      break;
    }
    text += fmt::format("{}\t{}\t{}\n", related.type, name, type);
    kept.try_emplace(name, std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end()));
    ++count;
  }
  if (!text.empty())
    kept[std::string(kRelated)] = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

void write_vba_project(const scrivlane_doc::Document& doc,
                       PackageKind kind,
                       std::vector<OutputPart>& parts,
                       std::vector<ContentTypeOverride>& overrides,
                       Relationships& document_rels) {
  const auto project = doc.passthrough->find(std::string(kProject));
  if (project == doc.passthrough->end() || !project->second || project->second->empty())
    return;
  if (kind == PackageKind::Document || kind == PackageKind::Template) {
    spdlog::warn("[scrivlane_docx::write] docx: {} can't hold macros; the VBA project is left out",
                 kind == PackageKind::Document ? "Document" : "Template");
    return;
  }
  Relationships project_rels;
  std::vector<std::string> copied;
  if (const auto related = doc.passthrough->find(std::string(kRelated));
      related != doc.passthrough->end() && related->second) {
    const std::string text = repair_utf8(
        std::string_view(reinterpret_cast<const char*>(related->second->data()), related->second->size()));
    std::size_t lines = 0;
    for (std::string_view line : split(text, '\n')) {
      if (line.empty() || lines++ >= kMaxRelated)
        continue;
      if (line.ends_with('\r'))
        line.remove_suffix(1);
      const auto fields = split(line, '\t');
      if (fields.size() != 3)
        continue;
      const std::string_view type = fields[0], name = fields[1], content_type = fields[2];
      if (name.size() <= 5 || !name.starts_with("word/") || !doc.passthrough->contains(std::string(name)))
        continue;
      const std::string low = lower(name);
      const bool already =
          std::any_of(copied.begin(), copied.end(), [&](const auto& c) { return lower(c) == low; });
      const bool clashes =
          low == lower(kProject) || low == "word/document.xml" || low.ends_with(".rels") ||
          std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return lower(p.name) == low; });
      if (clashes && !already)
        continue;
      std::string target(name.substr(5));
      const std::string_view first = std::string_view(target).substr(0, target.find('/'));
      if (first.find(':') != std::string_view::npos)
        target = "./" + target;
      project_rels.list.push_back(
          {fmt::format("rId{}", project_rels.list.size() + 1), std::string(type), target, false});
      if (!already) {
        const auto& bytes = *doc.passthrough->at(std::string(name));
        add_part(parts, overrides, std::string(name), std::string(bytes.begin(), bytes.end()),
                 std::string(content_type), {});
        copied.emplace_back(name);
      }
    }
  }
  document_rels.add(kVbaType, "vbaProject.bin", false);
  add_part(parts, overrides, std::string(kProject),
           std::string(project->second->begin(), project->second->end()),
           "application/vnd.ms-office.vbaProject", std::move(project_rels));
}

}  // namespace scrivlane_docx
