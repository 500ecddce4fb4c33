// A SmartArt graphic saved as its five diagram parts, and the frame markup that points to them.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "scrivlane/docx/smartart.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace {

constexpr std::string_view kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct DiagramPart {
  std::string_view prefix, content_type, relationship;
};

constexpr DiagramPart kParts[] = {
    {"word/diagrams/data", "application/vnd.openxmlformats-officedocument.drawingml.diagramData+xml",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData"},
    {"word/diagrams/layout", "application/vnd.openxmlformats-officedocument.drawingml.diagramLayout+xml",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramLayout"},
    {"word/diagrams/quickStyle", "application/vnd.openxmlformats-officedocument.drawingml.diagramStyle+xml",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramQuickStyle"},
    {"word/diagrams/colors", "application/vnd.openxmlformats-officedocument.drawingml.diagramColors+xml",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramColors"},
    {"word/diagrams/drawing", "application/vnd.ms-office.drawingml.diagramDrawing+xml",
     "http://schemas.microsoft.com/office/2007/relationships/diagramDrawing"},
};

std::string lower(std::string s) {
  for (auto& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string write_smartart_frame(StoryWriterContext& ctx,
                                 const scrivlane_doc::SmartArtSpec& spec,
                                 float width,
                                 float height,
                                 Relationships& rels) {
  // The lowest number that none of the five names has taken.
  std::array<std::string, 5> names;
  for (std::uint64_t n = 1;; ++n) {
    for (std::size_t i = 0; i < names.size(); ++i)
      names[i] = fmt::format("{}{}.xml", kParts[i].prefix, n);
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& name) { return ctx.used_part_names.contains(lower(name)); }))
      break;
  }
  for (const auto& name : names)
    ctx.used_part_names.insert(lower(name));
  // Every story part lies in "word/", so targets are taken from there (the glossary's one deeper).
  const auto target = [&](const std::string& name) { return ctx.part_folder + name.substr(5); };
  const std::string drawing_id = rels.add(kParts[4].relationship, target(names[4]), false);
  const std::string texts[] = {smartart::write_data_part(spec, drawing_id),
                               smartart::write_layout_part(spec.layout), smartart::write_style_part(),
                               smartart::write_colors_part(spec.colors),
                               smartart::write_drawing_part(spec, width, height)};
  std::array<std::string, 5> ids;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ctx.added_parts.push_back({names[i], texts[i], std::string(kParts[i].content_type)});
    ids[i] = rels.add(kParts[i].relationship, target(names[i]), false);
  }
  XmlWriter out;
  out.start("a:graphic", {{"xmlns:a", std::string(smartart::kMainNs)}});
  out.start("a:graphicData", {{"uri", std::string(smartart::kDiagramNs)}});
  out.empty("dgm:relIds", {{"xmlns:dgm", std::string(smartart::kDiagramNs)},
                           {"xmlns:r", std::string(kRels)},
                           {"r:dm", ids[0]},
                           {"r:lo", ids[1]},
                           {"r:qs", ids[2]},
                           {"r:cs", ids[3]}});
  out.end("a:graphicData");
  out.end("a:graphic");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
