#include "scrivlane/docx/xml_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlane_docx {
namespace {

constexpr std::string_view kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string wdoc(std::string_view body) {
  return "<x:document xmlns:x=\"" + std::string(kW) + "\">" + std::string(body) + "</x:document>";
}

std::string error_of(std::string_view xml, bool strict) {
  auto r = parse_xml_tree(xml, {}, strict);
  return r ? std::string("ok") : r.error().text();
}

TEST(XmlTree, ModesDifferOnBrokenInput) {
  struct Case {
    std::string xml;
    std::string lenient, strict;
  };
  const Case cases[] = {
      {"", "malformed XML: no root element", "malformed XML: no root element"},
      {"<?xml version=\"1.0\"?><!-- c -->", "malformed XML: no root element",
       "malformed XML: no root element"},
      {"<a/><b/>", "ok", "malformed XML: more than one root element"},
      {"<a/>\x01\x02 not xml <<<", "ok", "*"},
      {"<a><b>", "ok", "malformed XML: an element is not closed"},
      {"<a>x&nope;y</a>", "ok", "malformed XML: an entity is not defined"},
      {"<a>x&#0;y</a>", "ok", "malformed XML: an entity is not defined"},
      {"<a>x&#xD800;y</a>", "ok", "malformed XML: an entity is not defined"},
      {"<a>\xFF</a>", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    if (c.lenient.empty()) {
      EXPECT_TRUE(error_of(c.xml, false).starts_with("malformed XML: invalid UTF-8"));
      EXPECT_TRUE(error_of(c.xml, true).starts_with("malformed XML: invalid UTF-8"));
      continue;
    }
    EXPECT_EQ(error_of(c.xml, false), c.lenient);
    if (c.strict == "*")
      EXPECT_TRUE(error_of(c.xml, true).starts_with("malformed XML: ")) << error_of(c.xml, true);
    else
      EXPECT_EQ(error_of(c.xml, true), c.strict);
  }
  EXPECT_TRUE(error_of("<a></b>", true).starts_with("malformed XML: end tag"));
  EXPECT_EQ(error_of("<a></b>", false), "ok");
  auto kept = parse_xml_tree("<a>x&nope;y</a>");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->text(), "xy");
  ASSERT_EQ(kept->children.size(), 1u);
}

TEST(XmlTree, LimitsHoldAtTheirEdges) {
  std::string deep;
  for (int i = 0; i < 256; ++i)
    deep += "<e>";
  std::string close;
  for (int i = 0; i < 256; ++i)
    close += "</e>";
  EXPECT_EQ(error_of(deep + "<leaf/>" + close, true), "ok");
  EXPECT_EQ(error_of(deep + "<e>" + "</e>" + close, true), "limit exceeded: XML nesting too deep");

  auto attrs = [](int n) {
    std::string s = "<a";
    for (int i = 0; i < n; ++i)
      s += " a" + std::to_string(i) + "=\"\"";
    return s;
  };
  EXPECT_EQ(error_of(attrs(1024) + "/>", true), "ok");
  EXPECT_EQ(error_of(attrs(1025) + "/>", true), "limit exceeded: too many attributes on one element");
  EXPECT_EQ(error_of(attrs(1024) + " xmlns:q=\"u\"/>", true),
            "limit exceeded: too many attributes on one element");
}

TEST(XmlTree, ElementCountLimit) {
  std::string many = "<r>";
  many.reserve(8'000'010 * 4);
  for (int i = 0; i < 7'999'999; ++i)
    many += "<e/>";
  EXPECT_EQ(error_of(many + "</r>", false), "ok");
  EXPECT_EQ(error_of(many + "<e/></r>", false), "limit exceeded: too many XML elements");
}

TEST(XmlTree, NamesTakeConventionalPrefixes) {
  auto t = parse_xml_tree(wdoc("<x:body><x:p x:rsid=\"1\"/></x:body>"), {}, true);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, "w:document");
  const auto* p = t->child("w:body")->child("w:p");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->attrs[0].first, "w:rsid");

  auto strict = parse_xml_tree(
      "<document xmlns=\"http://purl.oclc.org/ooxml/wordprocessingml/main\"><body/></document>");
  ASSERT_TRUE(strict);
  EXPECT_EQ(strict->name, "w:document");
  EXPECT_TRUE(strict->child("w:body"));

  auto unknown = parse_xml_tree("<q:a xmlns:q=\"urn:nobody\" zz:b=\"1\" w:val=\"2\"><q:b/>&amp;</q:a>");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->name, "?:a");
  EXPECT_EQ(unknown->attrs[0].first, "b");
  EXPECT_EQ(unknown->attr("w:val"), "2");
  EXPECT_EQ(unknown->attr("val"), "2");

  auto only_prefixed = parse_xml_tree(wdoc("<x:p x:val=\"v\"/>"));
  EXPECT_EQ(only_prefixed->child("w:p")->attr("val"), std::nullopt);
}

TEST(XmlTree, RequiresRewrite) {
  const std::string wps = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
  const std::string w14 = "http://schemas.microsoft.com/office/word/2010/wordml";
  auto doc = [&](std::string req) {
    return "<m:AlternateContent xmlns:m=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:s=\"" +
           wps + "\" xmlns:t=\"" + w14 + "\"><m:Choice Requires=\"" + req + "\"/></m:AlternateContent>";
  };
  auto req = [&](std::string r) {
    auto t = parse_xml_tree(doc(r));
    return std::string(t->child("mc:Choice")->attr("Requires").value_or("-"));
  };
  EXPECT_EQ(req("s  t"), "wps w14");
  EXPECT_EQ(req("zz"), "?");
  std::string many;
  for (int i = 0; i < 65; ++i)
    many += "s ";
  EXPECT_EQ(req(many), "?");
}

TEST(XmlTree, Utf16AndDuplicates) {
  const std::string utf8 = "<a k=\"1\" k=\"2\">h\xC3\xA9</a>";
  std::string utf16 = "\xFF\xFE";
  for (unsigned char c : std::string("<a k=\"1\" k=\"2\">h")) {
    utf16 += static_cast<char>(c);
    utf16 += '\0';
  }
  utf16 += "\xE9";
  utf16 += '\0';
  utf16 += "</a>"[0];
  utf16 += '\0';
  for (char c : std::string("/a>")) {
    utf16 += c;
    utf16 += '\0';
  }
  auto a = parse_xml_tree(utf8), b = parse_xml_tree(utf16);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->text(), b->text());
  EXPECT_EQ(a->attrs.size(), 2u);
  EXPECT_EQ(a->attr("k"), "1");
}

TEST(XmlTree, AttributeValuesNormalised) {
  auto t = parse_xml_tree("<a v=\"x&#9;y\tz&amp;\" bad=\"a&zz;\xFF\"/>");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->attr("v"), "x\ty z&");
  EXPECT_EQ(t->attr("bad"), "a&zz;\xEF\xBF\xBD");
}

TEST(XmlTree, WritesKeptMarkup) {
  auto t = parse_xml_tree(wdoc("<x:p><q:x xmlns:q=\"urn:nobody\"/>a&amp;b\t</x:p>"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->child("w:p")->to_xml(), "<w:p>a&amp;b&#9;</w:p>");
  EXPECT_EQ(escape_attr("\t\n\r\f\xEF\xBF\xBF\xF0\x9F\x98\x80\"'"),
            "&#9;&#10;&#13;\xF0\x9F\x98\x80&quot;&apos;");
  XmlWriter w;
  w.val_element("w:sz", "24");
  w.empty("w:x");
  EXPECT_EQ(w.str(), "<w:sz w:val=\"24\"/><w:x/>");
  const auto ns = root_namespaces();
  ASSERT_EQ(ns.size(), 30u);
  EXPECT_EQ(ns[6].first, "xmlns:mc");
  EXPECT_EQ(ns.back().second, "w14 w15 wp14");
  EXPECT_EQ(xml_declaration().size(), 56u);
}

TEST(XmlTree, EntitiesOfADoctypeAreNeverExpanded) {
  const std::string laughs =
      "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">]><a>&l2;</a>";
  auto lenient = parse_xml_tree(laughs);
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->text(), "");
  EXPECT_EQ(error_of(laughs, true), "malformed XML: an entity is not defined");
}

}  // namespace
}  // namespace scrivlane_docx
