// Documents of random content written in the JSON form and read back by each route come back
// equal; mutated and truncated texts are refused or read whole, never half.

#include <gtest/gtest.h>

#include "scrivlane/engine/json_form/document_json.h"
#include "scrivlane/engine/json_form/tests/random_document.h"

namespace scrivlane_engine::json_form {
namespace {

using scrivlane_doc::Document;

// Equal documents; the model compares stored bytes by their holder, a read gives new holders.
bool same_bytes(const std::map<std::string, scrivlane_doc::Bytes>& a,
                const std::map<std::string, scrivlane_doc::Bytes>& b) {
  if (a.size() != b.size())
    return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || *i->second != *j->second)
      return false;
  return true;
}
::testing::AssertionResult same_document(const Document& a, const Document& b) {
  if (!same_bytes(*a.media, *b.media) || !same_bytes(*a.passthrough, *b.passthrough))
    return ::testing::AssertionFailure() << "media or passthrough differ";
  Document copy = b;
  copy.media = a.media;
  copy.passthrough = a.passthrough;
  if (copy == a)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "documents differ";
}

TEST(JsonFormRoundTrip, RandomDocumentsReadBackEqual) {
  for (std::uint64_t seed = 0; seed < 1500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::RandomDocument gen(seed);
    const Document doc = gen.document(1 + seed % 6);
    const std::string text = write_document(doc);
    auto back = read_document(text);
    ASSERT_TRUE(back) << back.error();
    ASSERT_TRUE(same_document(*back, doc)) << text;
    ASSERT_EQ(write_document(*back), text);
    if (seed % 10 == 0) {
      auto tree = json::parse(text);
      ASSERT_TRUE(tree);
      auto parsed = json::from_value<Document>(*tree);
      ASSERT_TRUE(parsed) << parsed.error().text();
      EXPECT_TRUE(same_document(*parsed, doc));
      auto buffered = json::from_buffered<Document>(*json::parse_buffered(text));
      ASSERT_TRUE(buffered) << buffered.error().text();
      EXPECT_TRUE(same_document(*buffered, doc));
    }
  }
}

TEST(JsonFormRoundTrip, CompactTextReadsAlike) {
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::RandomDocument gen(seed * 7 + 3);
    const Document doc = gen.document(3);
    auto back = read_document(json::write(doc));
    ASSERT_TRUE(back) << back.error();
    EXPECT_TRUE(same_document(*back, doc));
  }
}

// A mutation of the text is either refused with a positioned error or, when it still is a
// document, read whole: what was read writes back and reads again to the same document.
TEST(JsonFormHostile, MutatedAndTruncatedTextsAreRefusedOrReadWhole) {
  std::size_t refused = 0, read = 0;
  for (std::uint64_t seed = 0; seed < 400; ++seed) {
    testing::RandomDocument gen(seed + 10000);
    const std::string text = json::write(gen.document(2));
    std::mt19937_64 rng(seed);
    const auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    static const std::string_view noise[] = {"{",   "}",    "[",        "]",        ",",       ":",
                                             "\"",  "null", "-1",       "1e999",    "\\u0000", "\xFF",
                                             "0.5", "true", "\"kind\"", "\"type\"", "[[[[",    " "};
    for (int k = 0; k < 8; ++k) {
      std::string mutated = text;
      switch (k % 4) {
        case 0:
          mutated.resize(at(text.size() - 1));
          break;
        case 1:
          mutated[at(text.size() - 1)] = static_cast<char>(at(255));
          break;
        case 2:
          mutated.insert(at(text.size()), noise[at(std::size(noise) - 1)]);
          break;
        default:
          mutated.erase(at(text.size() - 1), 1 + at(8));
          break;
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + " mutation " + std::to_string(k) + ": " + mutated);
      auto doc = read_document(mutated);
      if (!doc) {
        ++refused;
        EXPECT_NE(doc.error().find(" at line "), std::string::npos) << doc.error();
        continue;
      }
      ++read;
      auto again = read_document(write_document(*doc));
      ASSERT_TRUE(again) << again.error();
      EXPECT_TRUE(same_document(*again, *doc));
    }
  }
  EXPECT_GT(refused, 2000u);
  EXPECT_GT(read, 0u);
}

// Inputs built to exhaust the reader: deep nesting in every place a value may stand, huge counts
// and lengths. Each is refused with a positioned error, without recursion running away.
TEST(JsonFormHostile, DeepAndHugeInputsAreRefused) {
  const std::string deep_array(200'000, '[');
  std::string deep_object;
  for (int i = 0; i < 50'000; ++i)
    deep_object += "{\"a\":";
  const std::string cases[] = {
      deep_array,
      "{\"body\":" + deep_array,
      "{\"settings\":" + deep_object,
      "{\"media\":{\"x\":\"" + std::string(1'000'000, 'A') + "\"",
      "{\"body\":[{\"kind\":\"paragraph\",\"text\":\"" + std::string(100'000, '\\') + "\"}]}",
      "{\"body\":[{\"kind\":\"table\",\"rows\":" + deep_array + "}]}",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    auto doc = read_document(text);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().find(" at line "), std::string::npos) << doc.error().substr(0, 200);
  }
}

}  // namespace
}  // namespace scrivlane_engine::json_form
