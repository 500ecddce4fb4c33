#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlane_proof {

// The proofing language codes every entry dispatches on. English is below 3, Spanish 12 to 15.
enum class ProofLanguage : std::uint8_t {
  EnglishUs = 0,
  EnglishGb = 1,
  EnglishCa = 2,
  Polish = 3,
  Bulgarian = 4,
  Portuguese = 5,
  Italian = 6,
  Croatian = 7,
  Turkish = 8,
  Russian = 9,
  Czech = 10,
  Indonesian = 11,
  SpanishEs = 12,
  SpanishMx = 13,
  SpanishLatam = 14,
  SpanishUy = 15,
  German = 16,
  Other = 17,
};

inline bool is_english(ProofLanguage language) {
  return static_cast<std::uint8_t>(language) <= 2;
}
inline bool is_spanish(ProofLanguage language) {
  auto code = static_cast<std::uint8_t>(language);
  return code >= 12 && code <= 15;
}

enum class IssueKind : std::uint8_t { Spelling = 0, Grammar = 1 };

struct ProofIssue {
  std::string message;
  std::vector<std::string> suggestions;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  IssueKind kind = IssueKind::Spelling;
  ProofLanguage language = ProofLanguage::EnglishUs;

  bool operator==(const ProofIssue&) const = default;
};

struct ProofOptions {
  bool ignoreUppercase = false;
  bool ignoreNumbers = false;
  bool ignoreInternet = false;
};

struct LanguageSpan {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  ProofLanguage language = ProofLanguage::EnglishUs;
  bool no_proof = false;
};

// Maps a BCP 47 tag, a POSIX locale name or a three-letter code to its proofing language.
// An absent or blank tag is American English; a language without proofing gives Other.
ProofLanguage language_from_tag(std::optional<std::string_view> tag);
ProofLanguage spanish_from_tag(std::string_view tag);
// The region subtag of a tag (two letters or three digits), if any.
std::optional<std::string_view> region_subtag(std::string_view tag);
// The tag in canonical spelling ("sr_latn_rs" to "sr-Latn-RS"), or nothing when it has
// not the shape of a language tag.
std::optional<std::string> normalize_language_tag(std::string_view text);
std::vector<std::string> canonical_subtags(const std::vector<std::string_view>& subtags,
                                           std::optional<std::size_t> first_singleton);

}  // namespace scrivlane_proof
