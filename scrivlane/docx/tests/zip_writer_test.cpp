#include "scrivlane/docx/zip_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "scrivlane/docx/package.h"

namespace scrivlane_docx {
namespace {

std::vector<OutputPart> sample_parts() {
  std::string noise(4096, '\0');
  std::mt19937 gen(7);
  for (auto& c : noise)
    c = static_cast<char>(gen());
  return {
      {"[Content_Types].xml", "<Types>" + std::string(500, 'x') + "</Types>"},
      {"word/document.xml", "<w:document>caf\xc3\xa9</w:document>"},
      {"word/media/image1.png", noise},  // incompressible: stored
      {"word/empty.bin", ""},
      {"docProps/\xc3\xa9t\xc3\xa9.xml", "<x/>"},
  };
}

TEST(ZipWriter, ReadsBackInOrderWithTheSameBytes) {
  const auto parts = sample_parts();
  auto zip = zip_parts(parts);
  ASSERT_TRUE(zip) << zip.error().text();
  auto package = Package::from_zip(*zip);
  ASSERT_TRUE(package) << package.error().text();
  ASSERT_EQ(package->size(), parts.size());
  for (const auto& p : parts) {
    auto bytes = package->part(p.name);
    ASSERT_TRUE(bytes) << p.name;
    EXPECT_EQ(*bytes, p.bytes) << p.name;
  }
  // Entries stand in the order given: the first local header names the first part.
  EXPECT_EQ(zip->substr(30, parts[0].name.size()), parts[0].name);
  EXPECT_EQ(zip_parts(parts), zip) << "the same parts give the same bytes";
}

TEST(ZipWriter, AnOutsideToolFindsTheArchiveSound) {
  auto zip = zip_parts(sample_parts());
  ASSERT_TRUE(zip);
  const auto path = std::filesystem::temp_directory_path() /
                    ("scrivlane-zip-writer-" + std::to_string(::getpid()) + ".zip");
  std::ofstream(path, std::ios::binary) << *zip;
  // unzip checks every entry's checksum and the directory against the local headers.
  const std::string command = "unzip -tq '" + path.string() + "' >/dev/null 2>&1";
  const int rc = std::system(command.c_str());
  std::filesystem::remove(path);
  if (rc != 0 && std::system("command -v unzip >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "unzip is not installed";
  EXPECT_EQ(rc, 0);
}

TEST(ZipWriter, RefusesNamesAPackageCannotHold) {
  struct Case {
    std::vector<OutputPart> parts;
    std::string error;
  };
  const Case cases[] = {
      {{{"a.xml", "1"}, {"a.xml", "2"}}, "not a valid zip package: duplicate zip entry \"a.xml\""},
      {{{"word/A.xml", "1"}, {"word/a.XML", "2"}},
       "not a valid zip package: duplicate zip entry \"word/a.XML\""},
      {{{"", "1"}}, "not a valid zip package: a zip entry without a name"},
  };
  for (const auto& c : cases) {
    auto zip = zip_parts(c.parts);
    ASSERT_FALSE(zip);
    EXPECT_EQ(zip.error().text(), c.error);
  }
}

TEST(ZipWriter, AnEmptyListIsAnEmptyArchive) {
  auto zip = zip_parts({});
  ASSERT_TRUE(zip);
  EXPECT_EQ(zip->size(), 22u);
}

}  // namespace
}  // namespace scrivlane_docx
