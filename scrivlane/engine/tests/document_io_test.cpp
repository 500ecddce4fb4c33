#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "lib/base/file.h"
#include "scrivlane/docx/encryption.h"
#include "scrivlane/engine/document_io.h"
#include "scrivlane/engine/file_access.h"
#include "scrivlane/engine/io.h"
#include "scrivlane/engine/tests/temp_dir.h"

namespace scrivlane_engine {
namespace {

namespace fs = std::filesystem;
using scrivlane_doc::Document;
using scrivlane_doc::StoryRef;
using scrivlane_doc::TextMode;

std::string body_text(const Document& d) {
  return d.story_text(StoryRef::body(), TextMode::Plain);
}

TEST(DocumentIo, ExtensionsAndContentTests) {
  struct Ext {
    std::string_view path, ext;
  };
  for (const Ext& c : {Ext{"REPORT.DOCX", "docx"}, Ext{"a/b.c/file", ""}, Ext{".txt", "txt"}, Ext{"x.", ""},
                       Ext{"dir\\name.Md", "md"}, Ext{"dir/", ""}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(file_extension(c.path), c.ext);
  }
  struct Html {
    std::string text;
    bool html;
  };
  std::string comments;
  for (int i = 0; i < 65; ++i)
    comments += "<!-- c -->";
  const Html cases[] = {
      {"<!-- c --> <?x y?>\n<HTML lang=en>", true},
      {"<!DOCTYPE html><p>", true},
      {"<html>", true},
      {"<html", true},
      {"<htmlx>", false},
      {"\xEF\xBB\xBF  <html>", true},
      {comments + "<html>", false},
      {"<!-- never closed <html>", false},
      {"hello <html>", false},
  };
  for (const Html& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(looks_like_html(c.text), c.html);
  }
  EXPECT_TRUE(
      is_xml_document("\xEF\xBB\xBF <?xml version=\"1.0\"?><w:wordDocument "
                      "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"));
  EXPECT_TRUE(
      is_xml_document("<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">"));
  EXPECT_FALSE(is_xml_document("<html></html>"));
  EXPECT_FALSE(is_xml_document("  "));
  EXPECT_EQ(default_paper_for_locale({"es", "MX"}), "Letter");
  EXPECT_EQ(default_paper_for_locale({"de", "DE"}), "A4");
}

TEST(DocumentIo, OpensByContentFirstAndExtensionSecond) {
  const Locale en;
  struct Case {
    std::string name, bytes;
    std::string text_or_error;
    bool ok;
  };
  const Case cases[] = {
      {"notes.txt", "one\r\ntwo\n", "one\ntwo", true},
      {"page.txt", "<html><body>hi</body></html>", "<html><body>hi</body></html>", true},  // opened as text
      {"README", "plain words", "plain words", true},
      {"blob.xyz", std::string("\x01\x02\x00\x03", 4),
       "blob.xyz: unsupported format `.xyz` (not a document or text file)", false},
      {"blob", std::string("\x01\x02\x00\x03", 4), "blob: not a document or text file ScrivLane can open",
       false},
      {"report.docx", "{\\rtf1 hello}", "report.docx: opening RTF documents isn't supported yet", false},
      {"report.docx", "<!doctype html><p>x</p>", "report.docx: can't open web pages", false},
      {"REPORT.DOCX", "PK\x03\x04rest", "not a valid zip package: Not a zip archive", false},
      {"archive", "PK\x03\x04rest",
       "archive: not a document ScrivLane can open (not a valid zip package: Not a zip archive)", false},
      {"doc.json", "{}", "", true},
      {"doc.json", "{} x", "doc.json: trailing characters at line 1 column 4", false},
      {"old.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest",
       "reading legacy Word documents (.doc) isn't supported yet", false},
      {"utf16.txt", std::string("\xFF\xFEh\0i\0", 6), "hi", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.bytes);
    auto opened = open_document(c.name, c.bytes, std::nullopt, en);
    ASSERT_EQ(opened.has_value(), c.ok) << (opened ? body_text(opened->document) : opened.error().text);
    if (c.ok) {
      EXPECT_EQ(body_text(opened->document), c.text_or_error);
      EXPECT_FALSE(opened->password_protected);
    } else {
      EXPECT_EQ(opened.error().text, c.text_or_error);
      EXPECT_EQ(opened.error().kind, ReadFailure::Kind::Other);
    }
  }
  // Plain text takes the page setup of the locale.
  auto letter = open_document("a.txt", "x", std::nullopt, Locale{"en", "US"});
  EXPECT_EQ(letter->document.lastSection->pageW, 612);
  auto a4 = open_document("a.txt", "x", std::nullopt, Locale{"de", "DE"});
  EXPECT_NEAR(a4->document.lastSection->pageW, 595.3, 0.01);
}

TEST(DocumentIo, SavesByExtensionThroughTheSafeSave) {
  testing_support::TempDir temp;
  const fs::path dir = temp.path;
  const Document doc = Document::from_text("first\nsecond");
  const std::string txt = (dir / "out.txt").string();
  ASSERT_TRUE(cmd::save_document_as(txt, doc, std::nullopt, {}));
  EXPECT_EQ(base::read_file(txt).value(), "first\r\nsecond\r\n");
  // A password on a format that has no encryption is not used.
  ASSERT_TRUE(cmd::save_document_as(txt, doc, "secret", {}));
  EXPECT_EQ(base::read_file(txt).value(), "first\r\nsecond\r\n");
  struct Case {
    std::string name, error;
  };
  for (const Case& c : {Case{"out.xyz", "out.xyz: can't save as `.xyz`"},
                        Case{"out.pdf", "out.pdf: saving PDF isn't supported yet"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encode_document(c.name, doc, {}), std::unexpected(c.error));
  }
  const std::string docx = (dir / "out.docx").string();
  ASSERT_TRUE(cmd::save_document_as(docx, doc, std::nullopt, {}));
  auto package = cmd::open_document_file(docx, std::nullopt, Locale{});
  ASSERT_TRUE(package) << package.error().text;
  EXPECT_EQ(body_text(package->document), "first\nsecond");
  auto policy = std::make_shared<file_access::FileAccessPolicy>();
  policy->read = file_access::AccessRoot::make(dir.string()).value();
  {
    file_access::PolicyScope scope(policy);
    EXPECT_EQ(
        cmd::save_document_as(txt, doc, std::nullopt, {}),
        std::unexpected("automation filesystem access is not granted: write authority is absent: " + txt));
    auto reopened = cmd::open_document_file(txt, std::nullopt, Locale{});
    ASSERT_TRUE(reopened) << reopened.error().text;
    EXPECT_EQ(body_text(reopened->document), "first\nsecond");
  }
}

// The caller asks for a password by the failure's kind; the texts are for the user.
TEST(DocumentIo, PasswordFailuresHaveTheirKind) {
  const auto package = encode_document("a.docx", Document::from_text("kept secret"), {});
  ASSERT_TRUE(package) << package.error();
  const auto locked = scrivlane_docx::encrypt_package(*package, "right", 1000);
  ASSERT_TRUE(locked);
  struct Case {
    std::string name;
    std::optional<std::string_view> password;
    ReadFailure::Kind kind;
    std::string text;
  };
  const Case cases[] = {
      {"a.docx", std::nullopt, ReadFailure::Kind::PasswordRequired,
       "this document is protected with a password"},
      {"a.docx", "wrong", ReadFailure::Kind::WrongPassword, "the password is incorrect"},
      {"noextension", std::nullopt, ReadFailure::Kind::PasswordRequired,
       "this document is protected with a password"},
      {"noextension", "wrong", ReadFailure::Kind::WrongPassword, "the password is incorrect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::string(c.password.value_or("(none)")));
    auto opened = open_document(c.name, *locked, c.password, Locale{});
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, c.kind);
    EXPECT_EQ(opened.error().text, c.text);
  }
  auto open = open_document("a.docx", *locked, "right", Locale{});
  ASSERT_TRUE(open) << open.error().text;
  EXPECT_TRUE(open->password_protected);
  EXPECT_EQ(body_text(open->document), "kept secret");
}

TEST(IoHelpers, PageNumbersAndExportTexts) {
  struct Case {
    std::string_view item, digits;
    std::uint64_t pages;
    std::variant<std::uint64_t, std::string_view> result;
  };
  const Case cases[] = {
      {"2", "2", 3, std::uint64_t{2}},
      {"4", "4", 3, "page 4 doesn't exist; the document has 3 pages"},
      {"4", "4", 1, "page 4 doesn't exist; the document has 1 page"},
      {"0", "0", 3, "page 0 doesn't exist; the document has 3 pages"},
      {"x", "x", 3, "`x` isn't a page or a range like 2-4"},
      {"2-x", "x", 3, "`2-x` isn't a page or a range like 2-4"},
      {"", "", 3, "`` isn't a page or a range like 2-4"},
      {"99999999999999999999", "99999999999999999999", 3,
       "`99999999999999999999` isn't a page or a range like 2-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto n = read_page_number(c.item, c.pages, c.digits);
    if (const auto* want = std::get_if<std::uint64_t>(&c.result))
      EXPECT_EQ(n, *want);
    else
      EXPECT_EQ(n, std::unexpected(std::string(std::get<std::string_view>(c.result))));
  }
  EXPECT_EQ(ExportError{ExportError::NoPages{}}.text(), "the document has no pages to export");
  EXPECT_EQ(ExportError{ExportError::PageMissing{7}}.text(), "page 7 does not exist");
  EXPECT_EQ(ExportError{ExportError::Pdf{"disk full"}}.text(), "PDF writing failed: disk full");
  EXPECT_EQ(rename_error_text("Permission denied"), "Could not rename document: Permission denied");
}

TEST(IoHelpers, PicturesFitTheTextWidth) {
  scrivlane_doc::Paragraph p;
  p.text = "\xEF\xBF\xBC\xEF\xBF\xBC\xEF\xBF\xBC";
  scrivlane_doc::Image in_line{.media = "a", .w = 800, .h = 600};
  scrivlane_doc::Image floating{.media = "b", .w = 800, .h = 600};
  floating.float_.wrap = scrivlane_doc::WrapType::Square;
  scrivlane_doc::Image nan{.media = "c", .w = std::numeric_limits<float>::quiet_NaN(), .h = 10};
  p.objects = {scrivlane_doc::InlineObject{in_line}, scrivlane_doc::InlineObject{floating},
               scrivlane_doc::InlineObject{nan}};
  const auto stamp = p.rev;
  fit_pictures_to_width(p, 400);
  const auto& a = std::get<scrivlane_doc::Image>(p.objects[0]);
  EXPECT_EQ(a.w, 400);
  EXPECT_EQ(a.h, 300);
  EXPECT_EQ(std::get<scrivlane_doc::Image>(p.objects[1]).w, 800);
  EXPECT_TRUE(std::isnan(std::get<scrivlane_doc::Image>(p.objects[2]).w));
  EXPECT_NE(p.rev, stamp);
}

std::string fmt_name(int i) {
  return "f" + std::to_string(i) + ".png";
}

struct PageFolder {
  PageFolder() {
    root = temp.path;
    fs::create_directories(root / "page/pics");
    std::ofstream(root / "page/img.png") << "IMG";
    std::ofstream(root / "page/my picture.png") << "SPACE";
    std::ofstream(root / "page/pics/a:b.png") << "COLON";
    std::ofstream(root / "secret.png") << "SECRET";
    fs::create_symlink(root / "secret.png", root / "page/link.png");
    cache.base = (root / "page").string();
  }
  testing_support::TempDir temp;
  fs::path root;
  LinkedFileCache cache;
};

TEST(LinkedFiles, LoadsOnlyFilesInsideThePageFolder) {
  PageFolder page;
  struct Case {
    std::string_view ref;
    std::optional<std::string_view> bytes;
  };
  const Case cases[] = {
      {"img.png?v=2#top", "IMG"},
      {"#top", std::nullopt},
      {"?x", std::nullopt},
      {"https://example.com/a.png", std::nullopt},
      {"data:image/png;base64,AAA", std::nullopt},
      {"C:/pics/a.png", std::nullopt},
      {"pics/a:b.png", "COLON"},
      {"//server/a.png", std::nullopt},
      {"/a.png", std::nullopt},
      {"../secret.png", std::nullopt},
      {"pics/../img.png", "IMG"},
      {"my%20picture.png", "SPACE"},
      {"link.png", std::nullopt},
      {"%ff.png", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    SharedBytes got = load_linked_file(page.cache, c.ref);
    EXPECT_EQ(got != nullptr, c.bytes.has_value());
    if (got && c.bytes) {
      EXPECT_EQ(*got, *c.bytes);
    }
  }
}

TEST(LinkedFiles, SharesRepeatsAndKeepsToTheBudget) {
  PageFolder page;
  page.cache.budget = 7;  // room for two reads of "IMG" and nothing after
  SharedBytes first = load_linked_file(page.cache, "img.png");
  SharedBytes again = load_linked_file(page.cache, "img.png");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(page.cache.budget, 1u);
  EXPECT_EQ(load_linked_file(page.cache, "img.png"), nullptr);
  EXPECT_EQ(page.cache.budget, 0u);
  EXPECT_EQ(load_linked_file(page.cache, "pics/a:b.png"), nullptr);

  PageFolder many;
  for (int i = 0; i < 65; ++i)
    std::ofstream(many.root / "page" / fmt_name(i)) << "x";
  for (int i = 0; i < 65; ++i)
    EXPECT_TRUE(load_linked_file(many.cache, fmt_name(i))) << i;
  EXPECT_EQ(many.cache.entries.size(), LinkedFileCache::kMaxEntries);

  PageFolder limited;
  limited.cache.per_file_limit = 3;
  EXPECT_TRUE(load_linked_file(limited.cache, "img.png"));                  // exactly the limit
  EXPECT_EQ(load_linked_file(limited.cache, "my%20picture.png"), nullptr);  // one byte over
}

}  // namespace
}  // namespace scrivlane_engine
