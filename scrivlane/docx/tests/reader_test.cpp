#include "scrivlane/docx/reader.h"

#include "scrivlane/docx/encryption.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "peer_text.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

using testing::slurp;

const std::filesystem::path kFixtures = "tests/fixtures";

std::string expected_text(std::string_view docx) {
  std::string t = slurp(kFixtures / (std::string(docx.substr(0, docx.size() - 5)) + ".expected.txt"));
  if (t.starts_with("\xEF\xBB\xBF"))
    t.erase(0, 3);
  return t;
}

// Every document of a folder: its plain text equals the peer's own plain-text export of the file.
void check_folder(const std::filesystem::path& folder) {
  std::size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".docx" || entry.path().stem().string().ends_with("_encrypted"))
      continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string bytes = slurp(entry.path());
    auto d = read_docx_package(bytes);
    ASSERT_TRUE(d) << d.error().text();
    bool ends_with_table = false;
    if (auto package = Package::from_zip(bytes))
      if (auto main = package->xml_part("word/document.xml"); main && *main)
        if (const auto* body = (*main)->child("w:body"))
          for (const auto& node : body->children)
            if (const auto* e = node.element(); e && (e->name == "w:p" || e->name == "w:tbl"))
              ends_with_table = e->name == "w:tbl";
    std::string expected = slurp(folder / (entry.path().stem().string() + ".expected.txt"));
    if (expected.starts_with("\xEF\xBB\xBF"))
      expected.erase(0, 3);
    const std::string text = testing::peer_text(*d, ends_with_table);
    EXPECT_EQ(text, expected);
    if (text != expected)
      std::ofstream("/tmp/" + name + ".actual.txt") << text;
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

TEST(PeerFixtures, PlainTextEqualsThePeersExport) {
  check_folder(kFixtures);
}

TEST(Corpus, PlainTextEqualsThePeersExport) {
  check_folder("tests/corpus");
}

TEST(PeerFixtures, PeerEncryptedPackageOpensWithItsPassword) {
  const std::string bytes = slurp(kFixtures / "lo_long_encrypted.docx");
  ASSERT_TRUE(is_encrypted_package(bytes));
  struct Case {
    std::optional<std::string_view> password;
    std::string error;
  };
  const Case cases[] = {
      {std::nullopt, "this document is protected with a password"},
      {"Heron", "the password is incorrect"},
      {"", "the password is incorrect"},
      {"heron", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.password.value_or("(none)")));
    auto d = read_docx_package_with_password(bytes, c.password);
    if (!c.error.empty()) {
      ASSERT_FALSE(d);
      EXPECT_EQ(d.error().text(), c.error);
      continue;
    }
    ASSERT_TRUE(d) << d.error().text();
    EXPECT_EQ(testing::peer_text(*d), expected_text("pandoc_long.docx"));
  }
  auto without = read_docx_package(bytes);
  ASSERT_FALSE(without);
  EXPECT_EQ(without.error().kind, DocxError::Kind::PasswordProtected);
}

}  // namespace
}  // namespace scrivlane_docx
