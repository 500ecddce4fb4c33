// Tables of contents spread over their entry paragraphs, or wrapped in a content control, become
// one complete field at the end of their heading; the writers find them again.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "read_body.h"
#include "scrivlane/docx/toc_field.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using testing::read_body;
using testing::run;

// A paragraph written as its style, a colon and its content, where "[instr|" is a field start,
// "]" a field end, "{instr=result}" a complete field, "<" and ">" a content control's marks.
doc::BlockRef para(std::string_view written) {
  doc::Paragraph p;
  const std::size_t colon = written.find(':');
  if (colon > 0)
    p.props.style = std::string(written.substr(0, colon));
  std::string_view rest = written.substr(colon + 1);
  doc::CharProps props;
  auto object = [&](doc::InlineObject o) { (void)p.insert_object(p.text.size(), std::move(o), props); };
  while (!rest.empty()) {
    const char c = rest.front();
    if (c == '[' || c == '{') {
      const std::size_t close = rest.find(c == '[' ? '|' : '}');
      const std::string_view inside = rest.substr(1, close - 1);
      if (c == '[') {
        object(doc::InlineObject(doc::FieldStart{std::string(inside)}));
      } else {
        const std::size_t eq = inside.find('=');
        object(doc::InlineObject(
            doc::Field{std::string(inside.substr(0, eq)), std::string(inside.substr(eq + 1))}));
      }
      rest.remove_prefix(close + 1);
    } else if (c == ']' || c == '<' || c == '>') {
      if (c == ']')
        object(doc::InlineObject(doc::FieldEnd{}));
      else if (c == '>')
        object(doc::InlineObject(doc::ControlEnd{}));
      else
        object(doc::InlineObject(doc::ControlStart{doc::ContentControl{}}));
      rest.remove_prefix(1);
    } else {
      const std::size_t stop = std::min(rest.size(), rest.find_first_of("[{]<>"));
      (void)p.insert_text(p.text.size(), rest.substr(0, stop), props);
      rest.remove_prefix(stop);
    }
  }
  return doc::make_block(std::move(p));
}

doc::BlockList blocks(const std::vector<std::string_view>& written) {
  doc::BlockList list;
  for (const auto w : written)
    list.push_back(para(w));
  return list;
}

std::string written(const doc::BlockList& list) {
  std::string out;
  for (const doc::BlockRef& b : list) {
    const doc::Paragraph& p = *b->para();
    if (!out.empty())
      out += " | ";
    out += p.props.style.value_or("") + ":";
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.text.size();) {
      if (p.text.compare(i, 3, "\xEF\xBF\xBC") != 0) {
        out += p.text[i++];
        continue;
      }
      const doc::InlineObject& o = p.objects[k++];
      if (const auto* s = o.get_if<doc::FieldStart>())
        out += "[" + s->instr + "|";
      else if (const auto* f = o.get_if<doc::Field>())
        out += "{" + f->instr + "=" + f->result + "}";
      else if (o.is<doc::FieldEnd>())
        out += "]";
      else if (o.is<doc::ControlStart>())
        out += "<";
      else if (o.is<doc::ControlEnd>())
        out += ">";
      i += 3;
    }
  }
  return out;
}

TEST(TocInstruction, FirstWordIsTocInAnyCase) {
  const std::pair<std::string_view, bool> cases[] = {
      {"TOC \\o \"1-3\"", true}, {"  toc", true},        {"\xC2\xA0\tToC \\h", true}, {"TOC", true},
      {"TOCX \\o", false},       {"TOC\\o", false},      {"HYPERLINK \\l x", false},  {"", false},
      {" \t ", false},           {"PAGEREF TOC", false},
  };
  for (const auto& [instr, expected] : cases) {
    SCOPED_TRACE(instr);
    EXPECT_EQ(is_toc_instruction(instr), expected);
  }
}

TEST(TocRepair, MovesTheFieldIntoTheHeadingOrLeavesEverything) {
  struct Case {
    std::string_view name;
    std::vector<std::string_view> in;
    std::string_view out;  // empty: unchanged
  };
  const Case cases[] = {
      {"spread over the entries",
       {"TOCHeading:Contents", "TOC1:[TOC \\o|One", "TOC1:Two", "TOC2:Three]", ":After"},
       "TOCHeading:Contents{TOC \\o=} | TOC1:One | TOC1:Two | TOC2:Three | :After"},
      {"one entry paragraph", {"TOCHeading:C", "TOC1:[toc|Only]"}, "TOCHeading:C{toc=} | TOC1:Only"},
      {"text after the end", {"TOCHeading:C", "TOC1:[TOC|One", "TOC1:Two]tail"}, ""},
      {"ends before another entry", {"TOCHeading:C", "TOC1:[TOC|One", "TOC1:Two]", "TOC1:Three"}, ""},
      {"entries end before the field", {"TOCHeading:C", "TOC1:[TOC|One", ":Two]"}, ""},
      {"nested page references stay",
       {"TOCHeading:C", "TOC1:[TOC|One[PAGEREF a|1]", "TOC1:Two[PAGEREF b|2]]"},
       "TOCHeading:C{TOC=} | TOC1:One[PAGEREF a|1] | TOC1:Two[PAGEREF b|2]"},
      {"heading already holds one", {"TOCHeading:C{TOC=}", "TOC1:[TOC|One]"}, ""},
      {"complete field, empty result",
       {"TOCHeading:C", "TOC1:{ toc \\h=}One"},
       "TOCHeading:C{ toc \\h=} | TOC1:One"},
      {"complete field with a result", {"TOCHeading:C", "TOC1:{TOC=x}One"}, ""},
      {"not a contents field", {"TOCHeading:C", "TOC1:[TOCX|One]"}, ""},
      {"entry is only the field", {"TOCHeading:C", "TOC1:{TOC=}"}, "TOCHeading:C{TOC=} | TOC1:"},
      {"entry is empty", {"TOCHeading:C", "TOC1:"}, ""},
      {"heading is the last block", {"TOCHeading:C"}, ""},
      {"text before the field", {"TOCHeading:C", "TOC1:a[TOC|One]"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc::BlockList list = blocks(c.in);
    const doc::BlockList before = list;
    const std::string original = written(list);
    repair_toc_field(list, 1);
    EXPECT_EQ(written(list), c.out.empty() ? original : std::string(c.out));
    // The list it was copied from is never touched.
    EXPECT_EQ(written(before), original);
  }
}

TEST(TocRange, FieldParagraphThenEntriesOutsideControls) {
  struct Case {
    std::string_view name;
    std::vector<std::string_view> in;
    std::optional<std::pair<std::size_t, std::size_t>> range;
  };
  const Case cases[] = {
      {"heading and entries", {":x", "TOCHeading:C{TOC=}", "TOC1:a", "TOC2:b", ":after"}, std::pair(1, 3)},
      {"any style holds the field", {":C{toc \\o=}", "TOC1:a"}, std::pair(0, 1)},
      {"no entries", {"TOCHeading:C{TOC=}", ":a"}, std::nullopt},
      {"field with a result", {"TOCHeading:C{TOC=x}", "TOC1:a"}, std::nullopt},
      {"field in the last block", {":a", "TOCHeading:C{TOC=}"}, std::nullopt},
      {"a heading is no entry", {":C{TOC=}", "TOCHeading:a"}, std::nullopt},
      {"control open across it", {":<x", "TOCHeading:C{TOC=}", "TOC1:a>"}, std::nullopt},
      {"control starting in it", {"TOCHeading:<C{TOC=}", "TOC1:a>"}, std::nullopt},
      {"control closed before it", {":<x>", "TOCHeading:C{TOC=}", "TOC1:a"}, std::pair(1, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_toc_range(blocks(c.in)), c.range);
  }
}

std::string fld(const std::string& type) {
  return "<w:r><w:fldChar w:fldCharType=\"" + type + "\"/></w:r>";
}
std::string toc_begin() {
  return fld("begin") + "<w:r><w:instrText xml:space=\"preserve\">TOC \\o \"1-3\" \\h</w:instrText></w:r>" +
         fld("separate");
}
std::string p(const std::string& style, const std::string& content) {
  return "<w:p>" + (style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>") + content +
         "</w:p>";
}
std::string control(const std::string& gallery_element, const std::string& content) {
  return "<w:sdt><w:sdtPr><w:" + gallery_element +
         "><w:docPartGallery w:val=\"Table of Contents\"/><w:docPartUnique/></w:" + gallery_element +
         "></w:sdtPr><w:sdtContent>" + content + "</w:sdtContent></w:sdt>";
}
std::string link(const std::string& text) {
  return "<w:hyperlink w:anchor=\"_Toc1\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>" + text +
         "</w:t></w:r></w:hyperlink>";
}

// The styles of a table of contents, so that the reader keeps them.
std::string toc_styles(const std::string& more = "") {
  std::string out = "<w:styles" + testing::kWordNs + ">";
  for (const char* id : {"TOCHeading", "TOC1", "TOC2"})
    out += std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + id + "\"><w:name w:val=\"" + id +
           "\"/></w:style>";
  return out + more + "</w:styles>";
}

doc::Document read_with_styles(const std::string& body, const std::string& more_styles = "") {
  return read_body(body, {{"word/styles.xml", toc_styles(more_styles)}},
                   testing::rel("rS", "styles", "styles.xml"));
}

TEST(TocReader, ContentsControlUnwrappedAroundARepairedField) {
  const std::string entries =
      p("TOC1", toc_begin() + link("One")) + p("TOC1", run("Two")) + p("TOC2", link("Three") + fld("end"));
  struct Case {
    std::string_view name;
    std::string body;
    std::string_view out;
  };
  const Case cases[] = {
      {"as the writers wrap it",
       control("docPartObj", p("TOCHeading", run("Contents")) + entries) + p("", link("Out")),
       "TOCHeading:Contents{TOC \\o \"1-3\" \\h=} | TOC1:One | TOC1:Two | TOC2:Three | :Out"},
      {"field end alone after the entries",
       control("docPartObj", p("TOCHeading", run("Contents")) + p("TOC1", toc_begin() + run("One")) +
                                 p("TOC1", run("Two")) + p("", fld("end"))),
       "TOCHeading:Contents{TOC \\o \"1-3\" \\h=} | TOC1:One | TOC1:Two"},
      {"empty first paragraph takes the field",
       control("docPartObj",
               p("", "") + p("TOC1", toc_begin() + run("One")) + p("TOC1", run("Two") + fld("end"))),
       ":{TOC \\o \"1-3\" \\h=} | TOC1:One | TOC1:Two"},
      {"a list of parts stays", control("docPartList", p("TOCHeading", run("Contents")) + entries),
       "TOCHeading:<Contents | TOC1:[TOC \\o \"1-3\" \\h|One | TOC1:Two | TOC2:Three]>"},
      {"inside another control",
       "<w:sdt><w:sdtPr><w:richText/></w:sdtPr><w:sdtContent>" +
           control("docPartObj", p("TOCHeading", run("Contents")) + entries) + "</w:sdtContent></w:sdt>",
       "TOCHeading:<<Contents | TOC1:[TOC \\o \"1-3\" \\h|One | TOC1:Two | TOC2:Three]>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const doc::Document d = read_with_styles(c.body);
    EXPECT_EQ(written(d.body), c.out);
  }
}

TEST(TocReader, HyperlinkStyleDroppedInsideTheFieldOnly) {
  const std::string styles =
      "<w:style w:type=\"character\" w:styleId=\"Link2\"><w:name w:val=\"HYPERLINK\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/></w:style>";
  auto styled = [](const std::string& style, const std::string& text, bool linked) {
    const std::string r =
        "<w:r><w:rPr><w:rStyle w:val=\"" + style + "\"/></w:rPr><w:t>" + text + "</w:t></w:r>";
    return linked ? "<w:hyperlink w:anchor=\"a\">" + r + "</w:hyperlink>" : r;
  };
  const doc::Document d =
      read_with_styles(p("", toc_begin() + styled("Hyperlink", "A", true) + styled("Link2", "B", true)) +
                           p("", styled("Hyperlink", "C", false) + styled("Strong", "D", true) + fld("end")) +
                           p("", styled("Hyperlink", "E", true)),
                       styles);
  // The character style of the run holding each letter.
  auto style_of = [&](std::size_t block, char letter) {
    const doc::Paragraph& para = *d.body[block]->para();
    const std::uint64_t at = para.text.find(letter);
    std::uint64_t end = 0;
    for (const doc::Run& r : para.runs)
      if ((end += r.len) > at)
        return r.props.style;
    return std::optional<std::string>("no run");
  };
  const std::tuple<std::size_t, char, std::optional<std::string>> expected[] = {{0, 'A', std::nullopt},
                                                                                {0, 'B', std::nullopt},
                                                                                {1, 'C', "Hyperlink"},
                                                                                {1, 'D', "Strong"},
                                                                                {2, 'E', "Hyperlink"}};
  for (const auto& [block, letter, style] : expected) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(style_of(block, letter), style);
  }
}

TEST(TocReader, PeerTableOfContentsOpensAsOneField) {
  auto d = read_docx_package(testing::slurp("tests/fixtures/toc/lo_toc.docx"));
  ASSERT_TRUE(d) << d.error().text();
  doc::BlockList contents;
  for (std::size_t i = 0; i < 4; ++i)
    contents.push_back(d->body[i]);
  EXPECT_EQ(written(contents),
            "TOCHeading:Contents{TOC \\f \\o \"1-3\" \\h=} | TOC1:Alpha\t1 | TOC2:Beta\t1 | TOC1:Gamma\t1");
  EXPECT_EQ(d->body[1]->para()->runs.front().props.link, "#__RefHeading___Toc1_1");
}

// Saved and opened again, a table of contents is still one field in its heading. Meaningful once
// the writer wraps the table in its content control, which is what the reader unwraps.
TEST(TocReader, SavedTableOfContentsReadsBackAsOneField) {
  doc::Document model;
  model.body = blocks(
      {"TOCHeading:Contents{TOC \\o \"1-3\" \\h \\z=}", "TOC1:First", "TOC2:Second", "TOC1:Third", ":Body"});
  auto peer = read_docx_package(testing::slurp("tests/fixtures/toc/lo_toc.docx"));
  ASSERT_TRUE(peer);
  for (const doc::Document* d : {&model, &*peer}) {
    auto saved = write_docx_package(*d, PackageKind::Document);
    ASSERT_TRUE(saved) << saved.error().text();
    auto package = Package::from_zip(*saved);
    ASSERT_TRUE(package);
    const auto main = package->part("word/document.xml");
    ASSERT_TRUE(main);
    if (main->find("Table of Contents") == std::string::npos)
      GTEST_SKIP() << "the writer does not wrap tables of contents yet";
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened) << reopened.error().text();
    EXPECT_EQ(written(reopened->body), written(d->body));
  }
}

}  // namespace
}  // namespace scrivlane_docx
