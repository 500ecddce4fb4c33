// The fixed companion parts of a SmartArt graphic: the layout definition of each layout, the one
// quick style, and the colour definition of each scheme. They name the style labels the layouts use.

#include <fmt/format.h>

#include "scrivlane/docx/smartart.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx::smartart {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kStyleLabels[] = {"node1", "connector", "venn"};

using Params = std::vector<std::pair<std::string_view, std::string_view>>;
using Presentation = XmlWriter::Attrs;

const Presentation kItemRule = {{"axis", "desc;self"},
                                {"ptType", "node;node"},
                                {"st", "1;1"},
                                {"cnt", "0;1"}};
const Presentation kSelfRule = {{"axis", "self"}};

// A layout node and what it holds; `inner` writes its nested groups and nodes.
struct Node {
  std::string_view name, style_label, algorithm;
  Params params;
  std::string_view shape;
  Presentation presentation;
};

void open_node(XmlWriter& out, const Node& n) {
  XmlWriter::Attrs attrs = {{"name", std::string(n.name)}};
  if (!n.style_label.empty())
    attrs.emplace_back("styleLbl", std::string(n.style_label));
  out.start("dgm:layoutNode", attrs);
  if (n.params.empty()) {
    out.empty("dgm:alg", {{"type", std::string(n.algorithm)}});
  } else {
    out.start("dgm:alg", {{"type", std::string(n.algorithm)}});
    for (const auto& [type, val] : n.params)
      out.empty("dgm:param", {{"type", std::string(type)}, {"val", std::string(val)}});
    out.end("dgm:alg");
  }
  XmlWriter::Attrs shape;
  if (!n.shape.empty())
    shape.emplace_back("type", std::string(n.shape));
  shape.emplace_back("r:blip", "");
  out.start("dgm:shape", shape);
  out.empty("dgm:adjLst");
  out.end("dgm:shape");
  out.empty("dgm:presOf", n.presentation);
  out.empty("dgm:constrLst");
  out.empty("dgm:ruleLst");
}

template <typename Inner>
void node(XmlWriter& out, const Node& n, Inner inner) {
  open_node(out, n);
  inner();
  out.end("dgm:layoutNode");
}

void leaf(XmlWriter& out, const Node& n) {
  node(out, n, [] {});
}

template <typename Inner>
void for_each(XmlWriter& out, const XmlWriter::Attrs& attrs, Inner inner) {
  out.start("dgm:forEach", attrs);
  inner();
  out.end("dgm:forEach");
}

void arrows(XmlWriter& out) {
  for_each(out, {{"name", "arrows"}, {"axis", "followSib"}, {"ptType", "sibTrans"}, {"cnt", "1"}}, [&] {
    leaf(out, {"arrow", "connector", "conn", {{"dim", "2D"}}, "rightArrow", kSelfRule});
  });
}

struct Header {
  std::string_view title, description, category, algorithm;
  Params params;
};

Header header_of(doc::SmartArtLayout layout) {
  const Params snake = {{"grDir", "tL"}, {"flowDir", "row"}, {"contDir", "sameDir"}};
  const Params circle = {{"stAng", "0"}, {"spanAng", "360"}};
  switch (layout) {
    case doc::SmartArtLayout::BasicList:
      return {"Basic List", "Shows items of equal weight as blocks in rows.", "list", "snake", snake};
    case doc::SmartArtLayout::Process:
      return {"Basic Process",
              "Shows steps in order, left to right, with arrows between them.",
              "process",
              "lin",
              {{"linDir", "fromL"}, {"nodeVertAlign", "mid"}}};
    case doc::SmartArtLayout::Cycle:
      return {"Basic Cycle", "Shows steps that repeat, around a circle.", "cycle", "cycle", circle};
    case doc::SmartArtLayout::Hierarchy:
      return {"Hierarchy",
              "Shows a tree: each item below the item it belongs to.",
              "hierarchy",
              "hierChild",
              {{"linDir", "fromL"}, {"chAlign", "t"}}};
    case doc::SmartArtLayout::Pyramid:
      return {"Basic Pyramid",
              "Shows parts that build on each other, largest at the bottom.",
              "pyramid",
              "pyra",
              {{"linDir", "fromT"}}};
    case doc::SmartArtLayout::Radial:
      return {"Basic Radial",
              "Shows items around a central idea: the first item is the centre.",
              "cycle",
              "cycle",
              {{"stAng", "0"}, {"spanAng", "360"}, {"ctrShpMap", "fNode"}}};
    case doc::SmartArtLayout::Matrix:
      return {"Basic Matrix", "Shows parts of a whole as quadrants.", "matrix", "snake", snake};
    case doc::SmartArtLayout::Venn:
      break;
  }
  return {"Basic Venn", "Shows overlapping ideas as overlapping circles.", "relationship", "cycle", circle};
}

void layout_tree(XmlWriter& out, doc::SmartArtLayout layout) {
  using L = doc::SmartArtLayout;
  const XmlWriter::Attrs items = {{"name", "items"}, {"axis", "ch"}, {"ptType", "node"}};
  switch (layout) {
    case L::BasicList:
    case L::Pyramid:
    case L::Matrix:
    case L::Venn: {
      const std::string_view shape = layout == L::BasicList ? "rect"
                                     : layout == L::Pyramid ? "trapezoid"
                                     : layout == L::Matrix  ? "roundRect"
                                                            : "ellipse";
      for_each(out, items, [&] {
        leaf(out, {"item", layout == L::Venn ? "venn" : "node1", "tx", {}, shape, kItemRule});
      });
      return;
    }
    case L::Process:
    case L::Cycle:
      for_each(out, items, [&] {
        leaf(out, {"item", "node1", "tx", {}, layout == L::Process ? "roundRect" : "ellipse", kItemRule});
        arrows(out);
      });
      return;
    case L::Hierarchy:
      for_each(out, {{"name", "branches"}, {"axis", "ch"}, {"ptType", "node"}}, [&] {
        node(out, {"branch", "", "hierRoot", {}, "", {}}, [&] {
          leaf(out, {"item", "node1", "tx", {}, "roundRect", kSelfRule});
          node(out, {"below", "", "hierChild", {{"chAlign", "t"}}, "", {}}, [&] {
            for_each(out, {{"name", "joins"}, {"axis", "ch"}, {"ptType", "parTrans"}}, [&] {
              leaf(out, {"join",
                         "connector",
                         "conn",
                         {{"dim", "1D"}, {"connRout", "bend"}, {"begPts", "bCtr"}, {"endPts", "tCtr"}},
                         "conn",
                         kSelfRule});
            });
            out.empty("dgm:forEach", {{"name", "deeper"}, {"ref", "branches"}});
          });
        });
      });
      return;
    case L::Radial:
      for_each(out, {{"name", "middle"}, {"axis", "ch"}, {"ptType", "node"}, {"cnt", "1"}}, [&] {
        node(out, {"centre", "node1", "tx", {}, "ellipse", kSelfRule}, [&] {
          for_each(out, {{"name", "around"}, {"axis", "ch"}, {"ptType", "node"}}, [&] {
            leaf(out, {"spoke", "node1", "tx", {}, "ellipse", kItemRule});
          });
        });
      });
      return;
  }
}

// Title, empty description and one category: the head of every definition part.
void definition_head(XmlWriter& out,
                     std::string_view title,
                     std::string_view description,
                     std::string_view cat) {
  out.empty("dgm:title", {{"val", std::string(title)}});
  out.empty("dgm:desc", {{"val", std::string(description)}});
  out.start("dgm:catLst");
  out.empty("dgm:cat", {{"type", std::string(cat)}, {"pri", "1000"}});
  out.end("dgm:catLst");
}

void scene(XmlWriter& out) {
  out.start("dgm:scene3d");
  out.empty("a:camera", {{"prst", "orthographicFront"}});
  out.empty("a:lightRig", {{"rig", "threePt"}, {"dir", "t"}});
  out.end("dgm:scene3d");
}

std::string_view label_text_colour(std::string_view label) {
  return label == "venn" ? "tx1" : "lt1";
}

void colour_list(XmlWriter& out,
                 std::string_view name,
                 std::string_view method,
                 const std::vector<std::string>& colours) {
  out.start(name, {{"meth", std::string(method)}});
  for (const auto& c : colours)
    out.empty("a:schemeClr", {{"val", c}});
  out.end(name);
}

}  // namespace

std::string write_layout_part(doc::SmartArtLayout layout) {
  const Header h = header_of(layout);
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("dgm:layoutDef", {{"xmlns:dgm", std::string(kDiagramNs)},
                              {"xmlns:a", std::string(kMainNs)},
                              {"xmlns:r", std::string(kRelationshipsNs)},
                              {"uniqueId", layout_ids(layout).first}});
  definition_head(out, h.title, h.description, h.category);
  node(out, {"diagram", "", h.algorithm, h.params, "", {}}, [&] { layout_tree(out, layout); });
  out.end("dgm:layoutDef");
  return std::move(out).take();
}

std::string write_style_part() {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("dgm:styleDef", {{"xmlns:dgm", std::string(kDiagramNs)},
                             {"xmlns:a", std::string(kMainNs)},
                             {"uniqueId", std::string(kQuickStyle)}});
  definition_head(out, "Flat", "", "simple");
  scene(out);
  for (const std::string_view label : kStyleLabels) {
    out.start("dgm:styleLbl", {{"name", std::string(label)}});
    scene(out);
    out.empty("dgm:sp3d");
    out.empty("dgm:txPr");
    out.start("dgm:style");
    for (const auto& [name, idx] : {std::pair<std::string_view, std::string_view>{"a:lnRef", "2"},
                                    {"a:fillRef", "1"},
                                    {"a:effectRef", "0"}}) {
      out.start(name, {{"idx", std::string(idx)}});
      out.empty("a:scrgbClr", {{"r", "0"}, {"g", "0"}, {"b", "0"}});
      out.end(name);
    }
    out.start("a:fontRef", {{"idx", "minor"}});
    out.empty("a:schemeClr", {{"val", std::string(label_text_colour(label))}});
    out.end("a:fontRef");
    out.end("dgm:style");
    out.end("dgm:styleLbl");
  }
  out.end("dgm:styleDef");
  return std::move(out).take();
}

std::string write_colors_part(doc::SmartArtColors colors) {
  const auto [id, category] = color_scheme_ids(colors);
  const bool colourful = colors == doc::SmartArtColors::Colorful;
  std::vector<std::string> fills;
  if (colourful)
    for (int n = 1; n <= 6; ++n)
      fills.push_back(fmt::format("accent{}", n));
  else
    fills.push_back(category);
  const std::string title =
      colourful ? std::string("Colorful") : fmt::format("Accent {}", static_cast<int>(colors) + 1);
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("dgm:colorsDef",
            {{"xmlns:dgm", std::string(kDiagramNs)}, {"xmlns:a", std::string(kMainNs)}, {"uniqueId", id}});
  definition_head(out, title, "", category);
  for (const std::string_view label : kStyleLabels) {
    out.start("dgm:styleLbl", {{"name", std::string(label)}});
    colour_list(out, "dgm:fillClrLst", colourful ? "cycle" : "repeat", fills);
    colour_list(out, "dgm:linClrLst", "repeat", {"lt1"});
    out.empty("dgm:effectClrLst");
    out.empty("dgm:txLinClrLst");
    colour_list(out, "dgm:txFillClrLst", "repeat", {std::string(label_text_colour(label))});
    out.empty("dgm:txEffectClrLst");
    out.end("dgm:styleLbl");
  }
  out.end("dgm:colorsDef");
  return std::move(out).take();
}

}  // namespace scrivlane_docx::smartart
