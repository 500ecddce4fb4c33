#include "scrivlane/proof/grammar/common.h"

#include <algorithm>

#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::grammar {
namespace {

bool is_closing(char32_t c, bool with_control_one) {
  return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0xBB || c == 0x2019 || c == 0x201D ||
         (with_control_one && c == 0x01);
}

bool is_roman(std::string_view w) {
  if (w.empty())
    return false;
  for (char c : w)
    if (std::string_view("CDILMVX").find(c) == std::string_view::npos)
      return false;
  return true;
}

// Whether the word after gap `g` (following word `previous`) starts a sentence.
bool starts_sentence_after(std::string_view previous, std::string_view g, const CommonValues& v) {
  std::size_t at = 0;
  auto peek = [&](std::size_t& pos, char32_t& c) {
    if (pos >= g.size())
      return false;
    std::size_t probe = pos;
    c = uni::next(g, probe);
    return true;
  };
  char32_t c = 0;
  while (peek(at, c) && is_closing(c, v.control_one_before_mark))
    uni::next(g, at);
  if (!peek(at, c) || (c != '.' && c != '!' && c != '?'))
    return false;
  if (g.compare(at, 2, "..") == 0)
    return false;
  if (c == '.') {
    if (uni::count(previous) < 2)
      return false;
    if (previous.find_first_of("0123456789") != std::string_view::npos)
      return false;
    if (is_roman(previous))
      return false;
    if (in_table(*v.abbreviations, uni::to_lower(previous)))
      return false;
  }
  while (at < g.size() && (g[at] == '.' || g[at] == '!' || g[at] == '?'))
    ++at;
  if (at >= g.size())
    return false;
  while (peek(at, c) && is_closing(c, v.skip_control_one))
    uni::next(g, at);
  if (!peek(at, c) || !uni::is_white(c))
    return false;
  while (peek(at, c) && uni::is_white(c))
    uni::next(g, at);
  while (at < g.size()) {
    char32_t m = uni::next(g, at);
    if (v.opening_marks.find(m) == std::u32string_view::npos)
      return false;
  }
  return true;
}

}  // namespace

ProofIssue issue(ProofLanguage language,
                 std::string message,
                 std::vector<std::string> suggestions,
                 std::size_t start,
                 std::size_t end) {
  ProofIssue out;
  out.message = std::move(message);
  out.suggestions = std::move(suggestions);
  out.start = start;
  out.end = end;
  out.kind = IssueKind::Grammar;
  out.language = language;
  return out;
}

bool all_letters(std::string_view word) {
  std::size_t at = 0;
  while (at < word.size())
    if (!uni::is_letter(uni::next(word, at)))
      return false;
  return !word.empty();
}

bool all_white(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size())
    if (!uni::is_white(uni::next(text, at)))
      return false;
  return true;
}

bool in_table(const WordTable& table, std::string_view lower_word) {
  return std::find(table.begin(), table.end(), lower_word) != table.end();
}

void sort_issues(std::vector<ProofIssue>& issues) {
  std::stable_sort(issues.begin(), issues.end(), [](const ProofIssue& a, const ProofIssue& b) {
    if (a.start != b.start)
      return a.start < b.start;
    return a.end < b.end;
  });
}

void repeated_words(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out) {
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    std::string_view g = p.gap(i), a = p.word(i - 1), b = p.word(i);
    if (g.empty() || !all_white(g) || !all_letters(a))
      continue;
    std::string la = uni::to_lower(a);
    if (la != uni::to_lower(b) || in_table(*v.repeatable, la))
      continue;
    out.push_back(issue(v.language,
                        std::string(v.repeated_message) + std::string(b) + std::string(v.repeated_close),
                        {std::string(a)}, p.words[i - 1].start, p.words[i].end));
  }
}

void space_before_punctuation(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out) {
  std::string_view t = p.text;
  for (std::size_t at = 0; at + 1 < t.size(); ++at) {
    if (t[at] != ' ')
      continue;
    std::size_t next_at = at + 1;
    char32_t c = uni::next(t, next_at);
    bool report = false;
    if (next_at >= t.size()) {
      report = std::u32string_view(U"!,.:;?").find(c) != std::u32string_view::npos;
    } else {
      std::size_t probe = next_at;
      char32_t n = uni::next(t, probe);
      if (c == '!' || c == ':' || c == '?')
        report = uni::is_white(n) || n == '!' || n == '"' || n == '?' || n == 0x2019 || n == 0x201D ||
                 (v.guillemet_after_marks && n == 0xBB);
      else if (c == ',')
        report = true;
      else if (c == '.')
        report = n != '.' && !(n >= '0' && n <= '9');
      else if (c == ';')
        report = n != '(' && n != ')' && n != '-' && n != 'D' && n != 'P';
    }
    if (report) {
      std::string mark;
      uni::append(mark, c);
      out.push_back(issue(v.language, std::string(v.space_message), {mark}, at, at + 2));
    }
  }
}

void double_spaces(const Paragraph& p,
                   std::string_view message,
                   ProofLanguage language,
                   std::vector<ProofIssue>& out) {
  std::string_view t = p.text;
  for (std::size_t at = t.find("  "); at != std::string_view::npos; at = t.find("  ", at + 2)) {
    if (at > 0 && t[at - 1] == ' ')
      continue;
    out.push_back(issue(language, std::string(message), {" "}, at, at + 2));
  }
}

void sentence_capitals(const Paragraph& p,
                       const CommonValues& v,
                       bool first_word_starts_sentence,
                       std::vector<ProofIssue>& out) {
  bool exempt = !first_word_starts_sentence;
  if (!exempt && v.exempt_when_text_ends_with_comma && !p.text.empty()) {
    std::string_view trimmed = p.text;
    while (!trimmed.empty()) {
      std::size_t at = trimmed.size();
      if (!uni::is_white(uni::prev(trimmed, at)))
        break;
      trimmed = trimmed.substr(0, at);
    }
    exempt = trimmed.ends_with(',') || trimmed.ends_with(';');
  }
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    bool starts;
    if (i == 0) {
      starts = !exempt;
      if (starts && v.examine_before_first_word) {
        std::string_view before = p.text.substr(0, p.words[0].start);
        std::size_t at = 0;
        while (at < before.size()) {
          char32_t c = uni::next(before, at);
          if (!uni::is_white(c) && v.opening_marks.find(c) == std::u32string_view::npos)
            starts = false;
        }
      }
    } else {
      starts = starts_sentence_after(p.word(i - 1), p.gap(i), v);
    }
    std::string_view w = p.word(i);
    if (!starts || w.empty() || !all_letters(w))
      continue;
    std::size_t at = 0;
    if (!uni::is_small_letter(uni::next(w, at)))
      continue;
    out.push_back(issue(v.language, std::string(v.capital_message), {capitalize_first(w)}, p.words[i].start,
                        p.words[i].end));
  }
}

void repeated_punctuation(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out) {
  std::string_view t = p.text;
  std::size_t at = 0;
  while (at < t.size()) {
    char c = t[at];
    if (c != ',' && c != '.' && c != ';') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < t.size() && t[end] == c)
      ++end;
    std::size_t run = end - at;
    if (c == '.' && run == 2) {
      out.push_back(issue(v.language, std::string(v.punctuation_message), {".", "\xE2\x80\xA6"}, at, end));
    } else if (c != '.' && run >= 2) {
      std::string suggestion(1, c);
      if (c == ',' && !v.comma_quote.empty() && end < t.size()) {
        std::size_t probe = end;
        bool letter_after = uni::is_letter(uni::next(t, probe));
        bool white_before = at == 0;
        if (at > 0) {
          std::size_t back = at;
          white_before = uni::is_white(uni::prev(t, back));
        }
        if (letter_after && white_before)
          suggestion = std::string(v.comma_quote);
      }
      out.push_back(issue(v.language, std::string(v.punctuation_message), {suggestion}, at, end));
    }
    at = end;
  }
}

std::vector<ProofIssue> common_rules(std::string_view text,
                                     const CommonValues& v,
                                     bool first_word_starts_sentence) {
  Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  repeated_words(p, v, out);
  space_before_punctuation(p, v, out);
  double_spaces(p, v.double_space_message, v.language, out);
  sentence_capitals(p, v, first_word_starts_sentence, out);
  repeated_punctuation(p, v, out);
  sort_issues(out);
  return out;
}

namespace {
bool follows_final_mark(char32_t c) {
  return c == '!' || c == '?' || c == '"' || c == 0x201D || c == 0x2019;
}
}  // namespace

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
    out.push_back(issue(language, std::string(message), {suggestion}, at, at + 2));
  }
}

}  // namespace scrivlane_proof::grammar
