// Legacy VML drawings in stories: WordArt, text boxes with their look, groups, several drawings in
// one picture, signature lines, and what is kept as markup.

#include <gtest/gtest.h>

#include <string>

#include "read_body.h"
#include "scrivlane/docx/debug_text.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using testing::read_body;
using testing::rel;
using testing::run;

std::vector<doc::InlineObject> objects_of(const std::string& pict,
                                          std::map<std::string, std::string> parts = {},
                                          const std::string& rels = "") {
  const doc::Document d = read_body("<w:p><w:r><w:pict>" + pict + "</w:pict></w:r></w:p>", parts, rels);
  return d.body[0]->para()->objects;
}

struct Read {
  doc::Document d;
  const doc::Shape* shape = nullptr;
  const doc::TextBody* body = nullptr;
  std::string text;
  const doc::CharProps* props = nullptr;
};

Read read_shape(const std::string& pict) {
  Read out;
  out.d = read_body("<w:p><w:r><w:pict>" + pict + "</w:pict></w:r></w:p>");
  const auto& objects = out.d.body[0]->para()->objects;
  out.shape = objects.size() == 1 ? objects[0].get_if<doc::Shape>() : nullptr;
  if (out.shape && out.shape->story) {
    const auto& part = out.d.parts->at(*out.shape->story);
    out.body = &part.body;
    out.text = out.d.story_text(doc::StoryRef::part(*out.shape->story), doc::TextMode::Plain);
    if (!part.blocks.empty() && !part.blocks[0]->para()->runs.empty())
      out.props = &part.blocks[0]->para()->runs[0].props;
  }
  return out;
}

std::string wordart(const std::string& height,
                    const std::string& path_attrs,
                    const std::string& type = "#_x0000_t136") {
  return "<v:shape type=\"" + type + "\" style=\"width:200pt;height:" + height +
         "\" fillcolor=\"red\"><v:textpath style=\"font-family:&quot;Arial Black&quot;\" " + path_attrs +
         "/></v:shape>";
}

TEST(VmlObjects, WordArtBecomesATextBoxAlongItsWarp) {
  const Read art = read_shape(wordart("40pt", "string=\"Hello\""));
  ASSERT_TRUE(art.shape && art.body && art.props);
  EXPECT_EQ(art.shape->kind, doc::ShapeKind::TextBox);
  EXPECT_FALSE(art.shape->fill);
  EXPECT_FALSE(art.shape->stroke);
  EXPECT_EQ(art.shape->w, 200);
  ASSERT_TRUE(art.shape->extra.warp);
  EXPECT_EQ(art.shape->extra.warp->preset, "textPlain");
  EXPECT_EQ(art.text, "Hello");
  EXPECT_EQ(art.props->size, 30);
  EXPECT_EQ(art.props->font, "Arial Black");
  EXPECT_EQ(art.props->color, doc::DocColor(doc::Rgb{255, 0, 0}));
  EXPECT_EQ(art.body->inset, (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_EQ(art.body->anchor, doc::TextAnchor::Center);

  struct Case {
    std::string name, pict;
    std::optional<float> size;  // none: no WordArt
    std::string text;
    std::optional<std::string> warp;
  };
  const std::string long_text(300, 'x');
  const Case cases[] = {
      {"small", wordart("8pt", "string=\"A\""), 8, "A", "textPlain"},
      {"large", wordart("400pt", "string=\"A\""), 200, "A", "textPlain"},
      {"blank", wordart("40pt", "string=\"   \""), std::nullopt, "", std::nullopt},
      {"switched off", wordart("40pt", "on=\"false\" string=\"A\""), std::nullopt, "", std::nullopt},
      {"On in capitals", wordart("40pt", "on=\"False\" string=\"A\""), 30, "A", "textPlain"},
      {"first 200 characters", wordart("40pt", "string=\"" + long_text + "\""), 30, long_text.substr(0, 200),
       "textPlain"},
      {"wave", wordart("40pt", "string=\"A\"", "#_x0000_t156"), 30, "A", "textWave1"},
      {"no warp", wordart("40pt", "string=\"A\"", "#_x0000_t200"), 30, "A", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = read_shape(c.pict);
    if (!c.size) {
      // Nothing to draw: the picture is kept as it is.
      const auto objects = objects_of(c.pict);
      ASSERT_EQ(objects.size(), 1u);
      EXPECT_TRUE(objects[0].is<doc::Opaque>());
      continue;
    }
    ASSERT_TRUE(r.shape && r.props);
    EXPECT_EQ(r.props->size, c.size);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.shape->extra.warp ? std::optional(r.shape->extra.warp->preset) : std::nullopt, c.warp);
  }
}

TEST(VmlObjects, TextBoxesTakeTheirInsetGrowthAndAnchor) {
  struct Case {
    std::string name, shape_style, box_attrs;
    std::optional<std::array<float, 4>> inset;
    bool fit;
    doc::TextAnchor anchor;
  };
  const Case cases[] = {
      {"zeros", "", "inset=\"0,0,0,0\"", std::array<float, 4>{0, 0, 0, 0}, false, doc::TextAnchor::Top},
      {"the defaults", "", "inset=\"0.1in,0.05in,0.1in,0.05in\"", std::nullopt, false, doc::TextAnchor::Top},
      {"left only", "", "inset=\"5pt\"", std::array<float, 4>{63500, 45720, 91440, 45720}, false,
       doc::TextAnchor::Top},
      {"automatic insets", "", "o:insetmode=\"AUTO\" inset=\"0,0,0,0\"", std::nullopt, false,
       doc::TextAnchor::Top},
      {"middle", "v-text-anchor:middle-center", "", std::nullopt, false, doc::TextAnchor::Center},
      {"center", "", "style=\"v-text-anchor:center\"", std::nullopt, false, doc::TextAnchor::Center},
      {"bottom", "v-text-anchor:bottom-baseline", "", std::nullopt, false, doc::TextAnchor::Bottom},
      {"box wins", "v-text-anchor:bottom", "style=\"v-text-anchor:top-center;mso-fit-shape-to-text:T\"",
       std::nullopt, true, doc::TextAnchor::Top},
      {"growth from the shape", "mso-fit-shape-to-text:true", "", std::nullopt, true, doc::TextAnchor::Top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = read_shape("<v:rect style=\"width:100pt;height:50pt;" + c.shape_style + "\"><v:textbox " +
                              c.box_attrs + "><w:txbxContent><w:p>" + run("In a box") +
                              "</w:p></w:txbxContent></v:textbox></v:rect>");
    ASSERT_TRUE(r.shape && r.body);
    EXPECT_EQ(r.shape->kind, doc::ShapeKind::TextBox);
    EXPECT_EQ(r.text, "In a box");
    EXPECT_EQ(r.body->inset, c.inset);
    EXPECT_EQ(r.body->autoFit, c.fit);
    EXPECT_EQ(r.body->anchor, c.anchor);
  }
  const Read oval = read_shape(
      "<v:oval "
      "style=\"width:10pt;height:10pt\"><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox></"
      "v:oval>");
  ASSERT_TRUE(oval.shape);
  EXPECT_EQ(oval.shape->kind, doc::ShapeKind::Ellipse);
  EXPECT_TRUE(oval.shape->story);
}

TEST(VmlObjects, GroupsPlaceTheirMembersInTheirOwnCoordinates) {
  const std::string rect = "<v:rect style=\"position:absolute;left:0;top:0;width:100;height:100\"/>";
  auto group = [](const std::string& attrs, const std::string& members) {
    return "<v:group style=\"width:100pt;height:50pt\" " + attrs + ">" + members + "</v:group>";
  };
  const auto shifted = objects_of(group("coordsize=\"1000,1000\" coordorigin=\"-500,-500\"", rect));
  ASSERT_EQ(shifted.size(), 1u);
  const auto* g = shifted[0].get_if<doc::Group>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ch_w, 1000);
  ASSERT_EQ(g->children.size(), 1u);
  EXPECT_EQ(g->children[0].x, 500);
  EXPECT_EQ(g->children[0].y, 500);

  const auto plain = objects_of(group("", rect));
  ASSERT_TRUE(plain[0].is<doc::Group>());
  EXPECT_EQ(plain[0].get_if<doc::Group>()->ch_w, 100);
  EXPECT_EQ(plain[0].get_if<doc::Group>()->ch_h, 50);

  // A nested group of 100 by 100 with a child extent of 200 by 200 halves its members.
  const auto nested = objects_of(
      group("coordsize=\"1000,1000\"",
            "<v:group style=\"position:absolute;left:10;top:0;width:100;height:100\" coordsize=\"200,200\">" +
                rect + "</v:group>"));
  const auto* outer = nested[0].get_if<doc::Group>();
  ASSERT_TRUE(outer && outer->children.size() == 1);
  EXPECT_EQ(outer->children[0].x, 10);
  EXPECT_EQ(outer->children[0].obj->get_if<doc::Shape>()->w, 50);

  // A member that draws nothing, or is filled with a picture, keeps the whole picture as it is.
  for (const std::string& member : {std::string("<v:rect stroked=\"f\" filled=\"f\"/>"),
                                    std::string("<v:rect><v:fill r:id=\"x\" type=\"tile\"/></v:rect>")}) {
    SCOPED_TRACE(member);
    const auto kept = objects_of(group("", rect + member));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].is<doc::Opaque>());
  }
}

TEST(VmlObjects, EveryDrawingOfAPictureAndWhatStaysMarkup) {
  const auto two = objects_of(
      "<v:shapetype id=\"_x0000_t3\" o:spt=\"3\"/><v:shape type=\"#_x0000_t3\" "
      "style=\"width:5pt;height:5pt\"/>"
      "<v:rect style=\"width:5pt;height:5pt\"/>");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].get_if<doc::Shape>()->kind, doc::ShapeKind::Ellipse);
  EXPECT_EQ(two[1].get_if<doc::Shape>()->kind, doc::ShapeKind::Rectangle);

  const auto control = objects_of("<v:rect style=\"width:5pt;height:5pt\"/><w:control r:id=\"x\"/>");
  ASSERT_EQ(control.size(), 1u);
  EXPECT_TRUE(control[0].is<doc::Opaque>());

  // A kept picture leaves no story behind for the text box it held.
  const doc::Document d = read_body(
      "<w:p><w:r><w:pict><v:rect><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox></v:rect>"
      "<v:polyline points=\"0,0 1,1\"/></w:pict></w:r></w:p>");
  EXPECT_TRUE(d.body[0]->para()->objects[0].is<doc::Opaque>());
  EXPECT_TRUE(d.parts->empty());
}

TEST(VmlObjects, SignatureLineIsAPictureKeepingItsMarkup) {
  const std::string image = "<v:imagedata r:id=\"rSig\" o:title=\"\"/>";
  const std::string sig =
      "<v:shape style=\"width:192pt;height:96pt\" alt=\"Signature\"><o:signatureline v:ext=\"edit\" "
      "id=\"{1}\" provid=\"{0}\" issignatureline=\"t\"/>" +
      image + "</v:shape>";
  const std::map<std::string, std::string> parts = {{"word/media/sig.emf", "emf"}};
  const std::string rels = rel("rSig", "image", "media/sig.emf");
  const auto line = objects_of(sig, parts, rels);
  ASSERT_EQ(line.size(), 1u);
  const auto* picture = line[0].get_if<doc::Image>();
  ASSERT_TRUE(picture && picture->ole);
  EXPECT_EQ(picture->alt, "Signature");
  EXPECT_EQ(picture->w, 192);
  EXPECT_TRUE(picture->ole->xml.starts_with("<w:pict>"));
  EXPECT_NE(picture->ole->xml.find("o:signatureline"), std::string::npos);

  // With a second shape it is no signature line: two pictures without markup.
  const auto pair =
      objects_of(sig + "<v:shape style=\"width:5pt;height:5pt\">" + image + "</v:shape>", parts, rels);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_FALSE(pair[0].get_if<doc::Image>()->ole);
}

// What the legacy drawings become is saved as drawings of today and reads back the same.
TEST(VmlObjects, ReadDrawingsSaveAndReadBackEqual) {
  const doc::Document d = read_body(
      "<w:p><w:r><w:pict>" + wordart("40pt", "string=\"Hello\"") +
      "<v:rect style=\"width:100pt;height:50pt\"><v:textbox inset=\"0,0,0,0\"><w:txbxContent><w:p>" +
      run("Boxed") +
      "</w:p></w:txbxContent></v:textbox></v:rect>"
      "<v:shape style=\"width:50pt;height:50pt\" coordsize=\"100,100\" path=\"m0,0l100,0,100,100xe\" "
      "fillcolor=\"#ff0000\"/>"
      "<v:group style=\"width:100pt;height:50pt\" coordsize=\"100,50\"><v:oval "
      "style=\"position:absolute;left:10;top:5;width:20;height:20\" fillcolor=\"blue\"/></v:group>"
      "</w:pict></w:r></w:p>");
  ASSERT_EQ(d.body[0]->para()->objects.size(), 4u);
  auto saved = write_docx_package(d, PackageKind::Document);
  ASSERT_TRUE(saved) << saved.error().text();
  auto again = read_docx_package(*saved);
  ASSERT_TRUE(again) << again.error().text();
  // The text boxes' own look (warp, insets, anchor) is not saved yet; everything else is.
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(debug_string(again->body[0]->para()->objects[i]), debug_string(d.body[0]->para()->objects[i]));
  for (const auto& [id, part] : *d.parts) {
    SCOPED_TRACE(id);
    EXPECT_EQ(debug_string(again->parts->at(id).blocks), debug_string(part.blocks));
  }
}

}  // namespace
}  // namespace scrivlane_docx
