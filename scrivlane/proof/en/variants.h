#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/records.h"

// American, Canadian and British spellings of the same word (color/colour, center/centre,
// organize/organise): what each variant flags and what it accepts.
namespace scrivlane_proof::en {

struct VariantEntry {
  std::string american;
  std::string british;
  std::array<std::uint8_t, 3> policy;  // per column: 0 American right, 1 British right, 2 both
};

using VariantMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

struct EnglishVariantTables {
  VariantMap flagged;   // wrong in this column -> the spelling to suggest
  VariantMap accepted;  // right in this column -> the other spelling
};

std::optional<VariantEntry> parse_variant_line(std::string_view line);
std::vector<VariantEntry> parse_variants(std::string_view text);
const std::vector<VariantEntry>& variant_list();

std::string inflect(std::string_view stem, std::string_view suffix);
EnglishVariantTables build_variant_tables(int column, const std::vector<VariantEntry>& entries);
// The tables of a column (0 American, 1 Canadian, 2 British), built once.
const EnglishVariantTables& variant_tables(int column);
// Column of an English language code, or -1.
int variant_column(ProofLanguage language);

std::optional<std::string> variant_spelling(std::string_view word, ProofLanguage language);
std::optional<std::string> variant_spelling_of_parts(std::string_view word, ProofLanguage language);

}  // namespace scrivlane_proof::en

namespace scrivlane_proof {
bool is_ascii_lowercase_word(std::string_view text);
}
