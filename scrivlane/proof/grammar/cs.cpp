#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::cs {
namespace {
bool follows_final_mark(char32_t c) {
  return c == '!' || c == '?' || c == '"' || c == 0x201D || c == 0x2019;
}
}  // namespace

// A repeated word (no exceptions) and a space before a punctuation mark, as Czech and Indonesian
// judge them; the repeated-word suggestions differ.
template <typename Suggest>
void repeated_any_word(const grammar::Paragraph& p,
                       ProofLanguage language,
                       std::string_view open,
                       std::string_view close,
                       Suggest suggest,
                       std::vector<ProofIssue>& out) {
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    if (p.words[i].start < p.words[i - 1].end)
      continue;
    std::string_view g = p.gap(i), a = p.word(i - 1), b = p.word(i);
    if (g.empty() || !grammar::all_white(g))
      continue;
    bool letters = true;
    std::size_t at = 0;
    while (at < a.size())
      letters = uni::is_alphabetic(uni::next(a, at)) && letters;
    if (!letters || uni::to_lower(a) != uni::to_lower(b))
      continue;
    out.push_back(grammar::issue(language, std::string(open) + std::string(b) + std::string(close),
                                 suggest(a, b), p.words[i - 1].start, p.words[i].end));
  }
}

void space_before_mark(std::string_view text,
                       std::string_view message,
                       ProofLanguage language,
                       std::vector<ProofIssue>& out) {
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != ' ')
      continue;
    std::size_t after_p = at + 1;
    char32_t mark = uni::next(text, after_p);
    std::optional<char32_t> n;
    std::size_t after_n = after_p;
    if (after_p < text.size())
      n = uni::next(text, after_n);
    auto final_test = [&] { return !n || uni::is_white(*n) || follows_final_mark(*n); };
    bool report = false;
    switch (mark) {
      case ',':
        report = true;
        break;
      case '.':
        report = !n || (*n != '.' && !(*n >= '0' && *n <= '9'));
        break;
      case ';':
        report = !n || std::u32string_view(U"()-DP").find(*n) == std::u32string_view::npos;
        break;
      case '!':
      case '?':
        report = final_test();
        break;
      case ':':
        if (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9' && n == U' ') {
          report = !(after_n < text.size() && text[after_n] >= '0' && text[after_n] <= '9');
        } else {
          report = final_test();
        }
        break;
      default:
        break;
    }
    if (!report)
      continue;
    std::string suggestion;
    uni::append(suggestion, mark);
    out.push_back(grammar::issue(language, std::string(message), {suggestion}, at, at + 2));
  }
}

std::vector<ProofIssue> check_grammar(std::string_view text) {
  grammar::Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  repeated_any_word(
      p, ProofLanguage::Czech, "Opakované slovo: „", "“",
      [](std::string_view a, std::string_view) { return std::vector<std::string>{std::string(a)}; }, out);
  space_before_mark(text, "Mezera před interpunkcí", ProofLanguage::Czech, out);
  grammar::double_spaces(p, "Dvojitá mezera", ProofLanguage::Czech, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::cs

namespace scrivlane_proof::id {

std::vector<ProofIssue> check_grammar(std::string_view text) {
  grammar::Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  cs::repeated_any_word(
      p, ProofLanguage::Indonesian, "Kata berulang: “", "”",
      [](std::string_view a, std::string_view b) {
        return std::vector<std::string>{std::string(a) + "-" + std::string(b), std::string(a)};
      },
      out);
  cs::space_before_mark(text, "Spasi sebelum tanda baca", ProofLanguage::Indonesian, out);
  grammar::double_spaces(p, "Spasi ganda", ProofLanguage::Indonesian, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::id
