// Every fixture and corpus document opened, saved and opened again gives the same model.

#include <gtest/gtest.h>

#include <filesystem>

#include "round_trip.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace fs = std::filesystem;
namespace doc = scrivlane_doc;

std::vector<fs::path> documents() {
  std::vector<fs::path> out;
  for (const char* folder : {"tests/fixtures", "tests/corpus"})
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".docx" && !entry.path().stem().string().ends_with("_encrypted"))
        out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RoundTrip, EveryFixtureAndCorpusDocumentReopensEqual) {
  const auto files = documents();
  ASSERT_GT(files.size(), 30u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    auto original = read_docx_package(testing::slurp(file));
    ASSERT_TRUE(original) << original.error().text();
    auto saved = write_docx_package(*original, PackageKind::Document);
    ASSERT_TRUE(saved) << saved.error().text();
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened) << reopened.error().text();
    testing::expect_same_document(*original, *reopened);
    // A second round changes nothing more.
    auto again = write_docx_package(*reopened, PackageKind::Document);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *write_docx_package(*reopened, PackageKind::Document));
  }
}

// The equations of every peer-written document, saved from their nodes alone (the kept markup
// dropped), read back to the same nodes.
TEST(RoundTrip, PeerEquationsWrittenFromTheirNodesReadBackEqual) {
  std::size_t seen = 0;
  for (const auto& file : documents()) {
    SCOPED_TRACE(file.string());
    auto original = read_docx_package(testing::slurp(file));
    ASSERT_TRUE(original);
    doc::Document stripped = *original;
    stripped.update_inline_objects([](const doc::InlineObject& o) { return o.is<doc::Equation>(); },
                                   [&](doc::InlineObject& o) {
                                     o.get_if<doc::Equation>()->math.omml.clear();
                                     ++seen;
                                   });
    auto reopened = read_docx_package(*write_docx_package(stripped, PackageKind::Document));
    ASSERT_TRUE(reopened);
    std::vector<const doc::Equation*> a, b;
    auto collect = [](const doc::Document& d, std::vector<const doc::Equation*>& out) {
      for (const auto& block : d.body)
        block->for_each_paragraph([&](const doc::Paragraph& p) {
          for (const auto& o : p.objects)
            if (const auto* e = o.get_if<doc::Equation>())
              out.push_back(e);
        });
    };
    collect(*original, a);
    collect(*reopened, b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_TRUE(a[i]->math.nodes == b[i]->math.nodes) << a[i]->linear << " vs " << b[i]->linear;
      EXPECT_EQ(a[i]->linear, b[i]->linear);
      EXPECT_EQ(a[i]->display, b[i]->display);
      EXPECT_EQ(a[i]->math.jc, b[i]->math.jc);
    }
  }
  EXPECT_GT(seen, 10u);
}

// Each structure of the equation model, made from its linear form, written as OMML and read back.
TEST(RoundTrip, EquationStructuresReadBackEqual) {
  const std::string_view cases[] = {
      "a/b",
      "x^2",
      "x_i",
      "x_i^2",
      "\\sqrt(x+1)",
      "\\sqrt(3&x)",
      "\\sum_(i=1)^n i",
      "\\int_0^1 x dx",
      "(a+b)",
      "[a|b]",
      "\\matrix(a&b@c&d)",
      "\\hat a",
      "\\eqarray(x=1@y=2)",
      "\\lim_(n\\to\\infty) a_n",
      "sin x",
      "\\overbrace(a+b)",
      "\\rect(x)",
  };
  for (const auto linear : cases) {
    SCOPED_TRACE(std::string(linear));
    doc::Document d = doc::Document::from_text("x");
    doc::Equation eq;
    eq.math.nodes = doc::merge_math_runs(doc::parse_linear_math(linear));
    eq.linear = doc::math_to_linear(eq.math.nodes);
    eq.display = linear.size() % 2 == 0;
    ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(eq), {}));
    auto reopened = read_docx_package(*write_docx_package(d, PackageKind::Document));
    ASSERT_TRUE(reopened);
    const auto* p = reopened->body[0]->para();
    ASSERT_TRUE(p && !p->objects.empty());
    const auto* back = p->objects[0].get_if<doc::Equation>();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->math.nodes == eq.math.nodes) << back->linear;
    EXPECT_EQ(back->linear, eq.linear);
    EXPECT_EQ(back->display, eq.display);
  }
}

// A chart of each kind saved as its chart part and read back to the same chart model.
TEST(RoundTrip, ChartsOfEveryKindReadBackEqual) {
  using K = doc::ChartKind;
  for (const K kind : {K::Column, K::ColumnStacked, K::Bar, K::BarStacked, K::Line, K::Area, K::Pie,
                       K::Doughnut, K::Scatter}) {
    SCOPED_TRACE(static_cast<int>(kind));
    doc::ChartSpec chart = doc::ChartSpec::sample(kind);
    chart.title = "Sales & costs";
    chart.legend = doc::Side::Bottom;
    if (!chart.series.empty() && chart.series[0].values.size() > 1)
      chart.series[0].values[1] = std::nullopt;
    doc::GraphicObj obj;
    obj.w = obj.h = 200;
    doc::Graphic g;
    g.kind = doc::GraphicKind::Chart;
    g.w = g.h = 200;
    g.chart = chart;
    obj.graphic = std::move(g);
    doc::Document d = doc::Document::from_text("x");
    ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(obj), {}));
    auto saved = write_docx_package(d, PackageKind::Document);
    ASSERT_TRUE(saved);
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened);
    const auto* back = reopened->body[0]->para()->objects.at(0).get_if<doc::GraphicObj>();
    ASSERT_TRUE(back && back->graphic && back->graphic->chart);
    EXPECT_TRUE(*back->graphic->chart == chart);
    EXPECT_EQ(back->w, 200);
  }
}

// A watermark reaches every page: through a header of its own where a section has none, and
// through the section's own headers, which keep their content. It reads back as it was.
TEST(RoundTrip, WatermarksReadBackEqual) {
  struct Case {
    const char* name;
    bool own_header, title_page, even_odd, sized, diagonal, semitransparent;
    const char* font;
  };
  const Case cases[] = {
      {"no headers", false, false, false, false, true, true, "Aptos"},
      {"own default header", true, false, false, true, false, false, "Calibri"},
      {"title page and even pages", true, true, true, false, true, false, "Font \"with\" quotes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from a read document, so settings the reader fills in are the same on both sides.
    auto plain =
        read_docx_package(*write_docx_package(doc::Document::from_text("body text"), PackageKind::Document));
    ASSERT_TRUE(plain);
    doc::Document d = std::move(*plain);
    {
      auto& section = d.lastSection.mut();
      section.titlePage = c.title_page;
      section.pageW = 595.3f;
      if (c.own_header) {
        doc::Document header = doc::Document::from_text("Header text");
        section.headers.default_ = d.add_story(doc::StoryKind::Header, header.body);
      }
    }
    auto& settings = d.settings.mut();
    settings.evenOddHeaders = c.even_odd;
    settings.watermark = doc::Watermark{"CONFIDENTIAL & <draft>", c.font, doc::Rgb{0x12, 0x34, 0x56},
                                        c.diagonal, c.semitransparent};
    if (c.sized)
      settings.watermark->size = std::array<float, 2>{400.5f, 120.25f};
    auto saved = write_docx_package(d, PackageKind::Document);
    ASSERT_TRUE(saved);
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened) << reopened.error().text();
    testing::expect_same_document(d, *reopened);
    ASSERT_TRUE(reopened->settings->watermark);
    const auto& back = *reopened->settings->watermark;
    EXPECT_TRUE(back == *d.settings->watermark)
        << back.text << "|" << back.font << "|" << int(back.color.r) << "|" << back.diagonal
        << back.semitransparent << "|" << (back.size ? (*back.size)[0] : -1.0f) << "x"
        << (back.size ? (*back.size)[1] : -1.0f);
  }
}

// A watermark whose text is blank is none: nothing is written for it.
TEST(RoundTrip, BlankWatermarkIsNone) {
  doc::Document d = doc::Document::from_text("x");
  d.settings.mut().watermark = doc::Watermark{"   ", "Aptos", doc::Rgb{}, true, true};
  auto saved = write_docx_package(d, PackageKind::Document);
  ASSERT_TRUE(saved);
  auto reopened = read_docx_package(*saved);
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(reopened->settings->watermark);
  EXPECT_TRUE(reopened->parts->empty());
}

// Custom XML parts kept from a source package are saved with their relationships and read back.
TEST(RoundTrip, KeptCustomXmlPartsTravelThroughASave) {
  doc::Document d = doc::Document::from_text("x");
  Manifest manifest;
  manifest["customXml/item1.xml"].content_type = "application/xml";
  manifest["customXml/item1.xml"].relationships.list.push_back(
      {"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXmlProps",
       "customXml/itemProps1.xml", false});
  manifest["customXml/itemProps1.xml"].content_type =
      "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
  const std::string manifest_text = write_field_lines(manifest);
  auto bytes = [](std::string_view s) {
    return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
  };
  auto& kept = d.passthrough.mut();
  kept[std::string(kEmbeddedPartsName)] = bytes(manifest_text);
  kept["customXml/item1.xml"] = bytes("<root xmlns=\"urn:x\"><v>1 &amp; 2</v></root>");
  kept["customXml/itemProps1.xml"] = bytes(
      "<ds:datastoreItem ds:itemID=\"{1}\" "
      "xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/customXml\"/>");
  auto reopened = read_docx_package(*write_docx_package(d, PackageKind::Document));
  ASSERT_TRUE(reopened);
  for (const char* name : {"customXml/item1.xml", "customXml/itemProps1.xml"}) {
    SCOPED_TRACE(name);
    auto it = reopened->passthrough->find(name);
    ASSERT_NE(it, reopened->passthrough->end());
    EXPECT_TRUE(*it->second == *kept.at(name));
  }
  auto it = reopened->passthrough->find(std::string(kEmbeddedPartsName));
  ASSERT_NE(it, reopened->passthrough->end());
  EXPECT_TRUE(parse_field_lines(std::string_view(reinterpret_cast<const char*>(it->second->data()),
                                                 it->second->size())) == manifest);
}

}  // namespace
}  // namespace scrivlane_docx
