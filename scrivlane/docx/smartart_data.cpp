// The SmartArt data model part: the items as points with connections between them, written so
// that the reader can tell a graphic of ours and make it editable again.

#include <fmt/format.h>

#include <vector>

#include "scrivlane/docx/smartart.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx::smartart {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kLayoutUrn = "urn:microsoft.com/office/officeart/2005/8/layout/";
constexpr std::string_view kColorsUrn = "urn:microsoft.com/office/officeart/2005/8/colors/";

constexpr doc::SmartArtLayout kLayouts[] = {doc::SmartArtLayout::BasicList, doc::SmartArtLayout::Process,
                                            doc::SmartArtLayout::Cycle,     doc::SmartArtLayout::Hierarchy,
                                            doc::SmartArtLayout::Pyramid,   doc::SmartArtLayout::Radial,
                                            doc::SmartArtLayout::Matrix,    doc::SmartArtLayout::Venn};
constexpr doc::SmartArtColors kColors[] = {doc::SmartArtColors::Accent1, doc::SmartArtColors::Accent2,
                                           doc::SmartArtColors::Accent3, doc::SmartArtColors::Accent4,
                                           doc::SmartArtColors::Accent5, doc::SmartArtColors::Accent6,
                                           doc::SmartArtColors::Colorful};

std::string model_id(std::uint64_t n) {
  return fmt::format("{{5743A57A-0000-4000-8000-{:012X}}}", n);
}

// The text body of a point without text: what the document point and the transitions hold.
void empty_text(XmlWriter& out) {
  out.start("dgm:t");
  out.empty("a:bodyPr");
  out.empty("a:lstStyle");
  out.start("a:p");
  out.empty("a:endParaRPr", {{"lang", "en-US"}});
  out.end("a:p");
  out.end("dgm:t");
}

void transition(XmlWriter& out, const std::string& id, std::string_view type, const std::string& cxn) {
  out.start("dgm:pt", {{"modelId", id}, {"type", std::string(type)}, {"cxnId", cxn}});
  out.empty("dgm:prSet");
  out.empty("dgm:spPr");
  empty_text(out);
  out.end("dgm:pt");
}

}  // namespace

std::pair<std::string, std::string_view> layout_ids(doc::SmartArtLayout layout) {
  static constexpr std::pair<std::string_view, std::string_view> kIds[] = {
      {"default", "list"},     {"process1", "process"}, {"cycle2", "cycle"},   {"hierarchy1", "hierarchy"},
      {"pyramid1", "pyramid"}, {"radial1", "cycle"},    {"matrix3", "matrix"}, {"venn1", "relationship"}};
  const auto& [segment, category] = kIds[static_cast<std::size_t>(layout) % std::size(kIds)];
  return {std::string(kLayoutUrn) + std::string(segment), category};
}

std::pair<std::string, std::string> color_scheme_ids(doc::SmartArtColors colors) {
  if (colors == doc::SmartArtColors::Colorful)
    return {std::string(kColorsUrn) + "colorful1", "colorful"};
  const int n = static_cast<int>(colors) + 1;
  return {fmt::format("{}accent{}_2", kColorsUrn, n), fmt::format("accent{}", n)};
}

std::array<std::string, 4> model_ids(std::uint64_t i) {
  return {model_id(4 * i + 1), model_id(4 * i + 2), model_id(4 * i + 3), model_id(4 * i + 4)};
}

std::string write_data_part(const doc::SmartArtSpec& spec, std::string_view drawing_rel_id) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("dgm:dataModel", {{"xmlns:dgm", std::string(kDiagramNs)}, {"xmlns:a", std::string(kMainNs)}});
  out.start("dgm:ptLst");
  const auto [layout, layout_cat] = layout_ids(spec.layout);
  const auto [colors, colors_cat] = color_scheme_ids(spec.colors);
  out.start("dgm:pt", {{"modelId", model_id(0)}, {"type", "doc"}});
  out.empty("dgm:prSet", {{"loTypeId", layout},
                          {"loCatId", std::string(layout_cat)},
                          {"qsTypeId", std::string(kQuickStyle)},
                          {"qsCatId", "simple"},
                          {"csTypeId", colors},
                          {"csCatId", colors_cat}});
  out.empty("dgm:spPr");
  empty_text(out);
  out.end("dgm:pt");
  for (std::size_t i = 0; i < spec.items.size(); ++i) {
    const auto ids = model_ids(i);
    out.start("dgm:pt", {{"modelId", ids[0]}});
    out.empty("dgm:prSet");
    out.empty("dgm:spPr");
    out.start("dgm:t");
    out.empty("a:bodyPr");
    out.empty("a:lstStyle");
    out.start("a:p");
    out.start("a:r");
    out.empty("a:rPr", {{"lang", "en-US"}});
    out.text_element("a:t", {}, spec.items[i].text);
    out.end("a:r");
    out.end("a:p");
    out.end("dgm:t");
    out.end("dgm:pt");
    transition(out, ids[2], "parTrans", ids[1]);
    transition(out, ids[3], "sibTrans", ids[1]);
  }
  out.end("dgm:ptLst");
  out.start("dgm:cxnLst");
  const auto parents = spec.parent_indices();
  // One sibling counter for the document point (slot 0) and one per item.
  std::vector<std::uint32_t> siblings(spec.items.size() + 1, 0);
  for (std::size_t i = 0; i < spec.items.size(); ++i) {
    const auto ids = model_ids(i);
    const std::size_t slot = parents[i] ? *parents[i] + 1 : 0;
    out.empty("dgm:cxn", {{"modelId", ids[1]},
                          {"srcId", parents[i] ? model_ids(*parents[i])[0] : model_id(0)},
                          {"destId", ids[0]},
                          {"srcOrd", std::to_string(siblings[slot]++)},
                          {"destOrd", "0"},
                          {"parTransId", ids[2]},
                          {"sibTransId", ids[3]}});
  }
  out.end("dgm:cxnLst");
  out.empty("dgm:bg");
  out.empty("dgm:whole");
  out.start("dgm:extLst");
  out.start("a:ext", {{"uri", std::string(kDrawingNs)}});
  out.empty("dsp:dataModelExt", {{"xmlns:dsp", std::string(kDrawingNs)},
                                 {"relId", std::string(drawing_rel_id)},
                                 {"minVer", std::string(kDiagramNs)}});
  out.end("a:ext");
  out.end("dgm:extLst");
  out.end("dgm:dataModel");
  return std::move(out).take();
}

std::optional<doc::SmartArtSpec> recognise_data_part(const XmlElement& root) {
  const XmlElement* points = root.child("dgm:ptLst");
  if (!points)
    return std::nullopt;
  const XmlElement* document = nullptr;
  std::vector<const XmlElement*> nodes;
  bool too_many = false;
  points->for_each_child([&](const XmlElement& pt) {
    if (pt.name != "dgm:pt")
      return;
    const auto type = pt.attr("type");
    if (!document && type == "doc")
      document = &pt;
    if (!type) {
      if (nodes.size() > 100)
        too_many = true;
      else
        nodes.push_back(&pt);
    }
  });
  if (!document || too_many || nodes.size() > 100)
    return std::nullopt;
  const XmlElement* set = document->child("dgm:prSet");
  if (!set)
    return std::nullopt;
  doc::SmartArtSpec spec;
  const auto lo = set->attr("loTypeId"), cs = set->attr("csTypeId");
  if (!lo || !cs)
    return std::nullopt;
  bool known = false;
  for (const auto layout : kLayouts)
    if (!known && layout_ids(layout).first == *lo) {
      spec.layout = layout;
      known = true;
    }
  if (!known)
    return std::nullopt;
  known = false;
  for (const auto colors : kColors)
    if (!known && color_scheme_ids(colors).first == *cs) {
      spec.colors = colors;
      known = true;
    }
  if (!known)
    return std::nullopt;
  const XmlElement* ext = root.find_descendant("dsp:dataModelExt");
  const auto rel_id = ext ? ext->attr("relId") : std::nullopt;
  const auto doc_id = document->attr("modelId");
  if (!rel_id || !doc_id)
    return std::nullopt;
  std::vector<std::string_view> ids;
  for (const XmlElement* n : nodes)
    if (const auto id = n->attr("modelId"))
      ids.push_back(*id);
  std::vector<std::optional<std::uint8_t>> levels(nodes.size());
  const XmlElement* connections = root.child("dgm:cxnLst");
  if (!connections)
    return std::nullopt;
  bool failed = false;
  std::size_t walked = 0;
  connections->for_each_child([&](const XmlElement& cxn) {
    if (failed || cxn.name != "dgm:cxn" || walked >= 100)
      return;
    ++walked;
    const auto dest = cxn.attr("destId"), src = cxn.attr("srcId");
    const auto find = [&](std::optional<std::string_view> id) {
      return id ? std::find(ids.begin(), ids.end(), *id) : ids.end();
    };
    const auto at = find(dest);
    if (at == ids.end() || !src) {
      failed = true;
      return;
    }
    std::uint8_t level = 0;
    if (*src != *doc_id) {
      const auto from = find(src);
      const auto source_level = from == ids.end() ? std::nullopt : levels[from - ids.begin()];
      if (!source_level || *source_level == 255) {
        failed = true;
        return;
      }
      level = *source_level + 1;
    }
    levels[at - ids.begin()] = level;
  });
  if (failed)
    return std::nullopt;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const XmlElement* text = nodes[i]->child("dgm:t");
    const XmlElement* para = text ? text->child("a:p") : nullptr;
    if (!para || i >= levels.size() || !levels[i])
      return std::nullopt;
    doc::SmartArtItem item;
    item.level = *levels[i];
    para->for_each_child([&](const XmlElement& run) {
      if (run.name == "a:r")
        if (const XmlElement* t = run.child("a:t"))
          item.text += t->text();
    });
    spec.items.push_back(std::move(item));
  }
  const auto again = parse_xml_tree(write_data_part(spec, *rel_id));
  if (!again || !same_element_tree(root, *again, 0))
    return std::nullopt;
  return spec;
}

}  // namespace scrivlane_docx::smartart

namespace scrivlane_docx {

bool same_element_tree(const XmlElement& a, const XmlElement& b, std::size_t depth) {
  if (depth > 256 || a.name != b.name || a.attrs.size() != b.attrs.size() || a.text() != b.text())
    return false;
  for (const auto& [name, value] : a.attrs)
    if (b.attr(name) != std::optional<std::string_view>(value))
      return false;
  std::vector<const XmlElement*> ca, cb;
  a.for_each_child([&](const XmlElement& c) { ca.push_back(&c); });
  b.for_each_child([&](const XmlElement& c) { cb.push_back(&c); });
  if (ca.size() != cb.size())
    return false;
  for (std::size_t i = 0; i < ca.size(); ++i)
    if (!same_element_tree(*ca[i], *cb[i], depth + 1))
      return false;
  return true;
}

}  // namespace scrivlane_docx
