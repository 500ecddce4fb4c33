// Drawing canvases: saved as canvases with their background, outline and members, read back equal.

#include <gtest/gtest.h>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

TEST(Canvas, BackgroundOutlineAndMembersReadBackEqual) {
  struct Case {
    const char* name;
    doc::CanvasStyle style;
  };
  const Case cases[] = {
      {"plain", {}},
      {"filled with an outline", {doc::FillSolid{doc::Rgb{250, 240, 230}, 0}, doc::Rgb{10, 20, 30}, 1.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Group canvas;
    canvas.w = canvas.ch_w = 200;
    canvas.h = canvas.ch_h = 100;
    canvas.canvas = c.style;
    for (const float x : {10.0f, 120.0f}) {
      doc::Shape s;
      s.kind = doc::ShapeKind::Ellipse;
      s.w = 40;
      s.h = 30;
      s.stroke = doc::Rgb{200, 0, 0};
      s.stroke_width = 1;
      doc::GroupChild child;
      child.x = x;
      child.y = 20;
      child.obj = doc::InlineObject(s);
      canvas.children.push_back(std::move(child));
    }
    doc::Document d = doc::Document::from_text("x");
    ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(canvas), {}));
    const auto parts = write_docx_main(d, PackageKind::Document);
    ASSERT_TRUE(parts);
    for (const auto& p : *parts)
      if (p.name == "word/document.xml") {
        EXPECT_NE(p.bytes.find("wordprocessingCanvas\"><wpc:wpc><wpc:bg>"), std::string::npos) << p.bytes;
        EXPECT_NE(p.bytes.find("name=\"Canvas "), std::string::npos);
      }
    auto back = read_docx_package(*write_docx_package(d, PackageKind::Document));
    ASSERT_TRUE(back);
    const auto* g = back->body[0]->para()->objects.at(0).get_if<doc::Group>();
    ASSERT_TRUE(g && g->canvas);
    EXPECT_TRUE(*g->canvas == c.style);
    EXPECT_TRUE(g->children == canvas.children);
    EXPECT_EQ(g->ch_w, 200);
  }
}

}  // namespace
}  // namespace scrivlane_docx
