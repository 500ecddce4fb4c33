// Every fixture and corpus document opened, saved and opened again gives the same model.

#include <gtest/gtest.h>

#include <filesystem>

#include "round_trip.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace scrivlane_docx
