// Durable comment ids: which stored ids are valid, and the ids and extensible parts that carry them
// with the comments' dates in UTC.

#include <gtest/gtest.h>

#include <map>

#include "scrivlane/docx/comment_ids.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

TEST(DurableIds, Validity) {
  struct Case {
    std::string_view text;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"1", 1},          {"7FFFFFFE", 0x7FFFFFFE}, {"7fffffff", 0},  {"FFFFFFFF", 0}, {"0", 0},
      {"+1A2B", 0x1A2B}, {"123456789", 0},         {"00000001", 1},  {"", 0},         {"+", 0},
      {"-5", 0},         {"+1234567", 0x1234567},  {"+12345678", 0}, {"1g", 0},       {" 1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(durable_id_value(c.text), c.value);
    EXPECT_EQ(is_valid_durable_id(c.text), c.value != 0);
  }
}

std::map<std::string, std::string> saved(const doc::Document& d) {
  std::map<std::string, std::string> out;
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  if (parts)
    for (const auto& p : *parts)
      out[p.name] = p.bytes;
  return out;
}

void add_comment(doc::Document& d,
                 std::uint32_t id,
                 std::optional<std::string> durable,
                 bool paragraph = true) {
  doc::BlockList blocks;
  if (paragraph) {
    doc::Paragraph p;
    (void)p.insert_text(0, "note", {});
    blocks.push_back(doc::make_block(std::move(p)));
  } else {
    // A comment of one table has no paragraph to carry its id.
    doc::Table t;
    t.rows.push_back(doc::Row{{}, {doc::Cell()}, {}});
    blocks.push_back(doc::make_block(std::move(t)));
  }
  doc::Comment c;
  c.author = "Ema";
  c.part = d.add_story(doc::StoryKind::Comment, std::move(blocks));
  c.durableId = std::move(durable);
  c.dateUtc = "2026-12-18T04:00:00Z";
  d.comments.mut()[id] = std::move(c);
}

TEST(DurableIds, KeptWhileValidAndUniqueElseNew) {
  doc::Document d = doc::Document::from_text("x");
  add_comment(d, 1, "1a");
  add_comment(d, 2, "0000001A");  // the same id as the first: a new one
  add_comment(d, 3, "zz");
  add_comment(d, 4, "10000001");  // taken by no comment before it, but new ids must avoid it
  add_comment(d, 5, std::nullopt, false);
  const auto parts = saved(d);
  ASSERT_EQ(parts.count("word/commentsIds.xml"), 1u);
  const std::string& ids = parts.at("word/commentsIds.xml");
  const std::string expected_ids[] = {"0000001A", "10000002", "10000003", "10000001"};
  std::size_t at = 0;
  for (const auto& id : expected_ids) {
    at = ids.find("w16cid:durableId=\"" + id + "\"", at);
    EXPECT_NE(at, std::string::npos) << id << " in " << ids;
  }
  EXPECT_EQ(ids.find("w16cid:durableId", at + 1), std::string::npos)
      << "a comment without a paragraph has none";
  const std::string& ext = parts.at("word/commentsExtensible.xml");
  EXPECT_NE(ext.find("<w16cex:commentExtensible w16cex:durableId=\"0000001A\" "
                     "w16cex:dateUtc=\"2026-12-18T04:00:00Z\"/>"),
            std::string::npos)
      << ext;
  const std::string& rels = parts.at("word/_rels/document.xml.rels");
  EXPECT_NE(rels.find("relationships/commentsIds\" Target=\"commentsIds.xml\""), std::string::npos);
  EXPECT_NE(rels.find("relationships/commentsExtensible\" Target=\"commentsExtensible.xml\""),
            std::string::npos);
  EXPECT_NE(parts.at("[Content_Types].xml").find("commentsIds+xml"), std::string::npos);

  d.settings.mut().removeDateTime = true;
  EXPECT_EQ(saved(d).at("word/commentsExtensible.xml").find("dateUtc"), std::string::npos);
}

TEST(DurableIds, NoPartsWithoutParagraphs) {
  doc::Document d = doc::Document::from_text("x");
  add_comment(d, 1, "1", false);
  const auto parts = saved(d);
  EXPECT_EQ(parts.count("word/comments.xml"), 1u);
  EXPECT_EQ(parts.count("word/commentsIds.xml"), 0u);
  EXPECT_EQ(parts.count("word/commentsExtensible.xml"), 0u);
}

}  // namespace
}  // namespace scrivlane_docx
