#include "scrivlane/proof/check.h"
#include "scrivlane/proof/spelling.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

bool is_split_word_char(char32_t c) {
  if (c < 0x80)
    return (c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9') || c == '\'' || c == '-';
  if (c == 0x2019)
    return true;
  if (c >= 0xAA && uni::is_alphabetic(c))
    return true;
  if (c >= 0xB2 && uni::is_numeric_gc(c))
    return true;
  return uni::is_mark(c);
}

bool is_trimmed_edge(std::string_view text, std::size_t at, std::size_t& width) {
  if (text[at] == '\'' || text[at] == '-') {
    width = 1;
    return true;
  }
  if (text.compare(at, 3, "\xE2\x80\x99") == 0) {
    width = 3;
    return true;
  }
  return false;
}

bool is_vietnamese_char(char32_t c) {
  return c == 0x01A0 || c == 0x01A1 || c == 0x01AF || c == 0x01B0 || c == 0x0128 || c == 0x0129 ||
         c == 0x0168 || c == 0x0169 || (c >= 0x1EA0 && c <= 0x1EF9) || c == 0x0309 || c == 0x031B ||
         c == 0x0323;
}

}  // namespace

std::vector<WordRange> trim_word_runs(std::string_view text, std::vector<WordRange> runs) {
  std::size_t kept = 0;
  for (auto run : runs) {
    std::size_t width = 0;
    while (run.start < run.end && is_trimmed_edge(text, run.start, width))
      run.start += width;
    while (run.end > run.start) {
      if (text[run.end - 1] == '\'' || text[run.end - 1] == '-') {
        --run.end;
      } else if (run.end - run.start >= 3 && text.compare(run.end - 3, 3, "\xE2\x80\x99") == 0) {
        run.end -= 3;
      } else {
        break;
      }
    }
    if (run.start < run.end)
      runs[kept++] = run;
  }
  runs.resize(kept);
  return runs;
}

std::vector<WordRange> split_words(std::string_view text) {
  std::vector<WordRange> runs;
  std::size_t at = 0;
  std::size_t start = 0;
  bool in_word = false;
  while (at < text.size()) {
    std::size_t here = at;
    char32_t c = uni::next(text, at);
    bool word = is_split_word_char(c);
    if (word && !in_word)
      start = here;
    if (!word && in_word)
      runs.push_back({start, here});
    in_word = word;
  }
  if (in_word)
    runs.push_back({start, text.size()});
  return trim_word_runs(text, std::move(runs));
}

AddressToken address_token_at(std::string_view text, std::size_t start, std::size_t end) {
  AddressToken token;
  if (start == 0 || !uni::is_boundary(text, start)) {
    token.start = 0;
  } else {
    std::size_t at = start;
    token.start = 0;
    while (at > 0) {
      std::size_t before = at;
      if (uni::is_white(uni::prev(text, at))) {
        token.start = before;
        break;
      }
    }
  }
  if (end > text.size() || !uni::is_boundary(text, end)) {
    token.end = text.size();
  } else {
    token.end = text.size();
    std::size_t at = end;
    while (at < text.size()) {
      std::size_t here = at;
      if (uni::is_white(uni::next(text, at))) {
        token.end = here;
        break;
      }
    }
  }
  if (token.start >= token.end)
    return token;
  std::string_view t = text.substr(token.start, token.end - token.start);
  token.is_address = t.find("://") != std::string_view::npos || t.find('@') != std::string_view::npos ||
                     (t.size() >= 4 && t.starts_with("www."));
  return token;
}

bool looks_vietnamese_word(std::string_view word) {
  std::size_t at = 0;
  bool previous_combining = false;
  while (at < word.size()) {
    char32_t c = uni::next(word, at);
    if (is_vietnamese_char(c))
      return true;
    bool combining = c >= 0x0300 && c <= 0x036F;
    if (combining && previous_combining)
      return true;
    previous_combining = combining;
  }
  return false;
}

bool looks_vietnamese_text(std::string_view text) {
  auto word_char = [](char32_t c) {
    if (c < 0x80)
      return (c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9');
    return (c >= 0xAA && uni::is_alphabetic(c)) || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0xB2 && uni::is_numeric_gc(c));
  };
  std::size_t n = 0, v = 0;
  std::size_t at = 0, start = 0;
  bool in_word = false;
  auto finish = [&](std::size_t end) {
    ++n;
    if (looks_vietnamese_word(text.substr(start, end - start)))
      ++v;
  };
  while (at < text.size()) {
    std::size_t here = at;
    bool w = word_char(uni::next(text, at));
    if (w && !in_word)
      start = here;
    if (!w && in_word)
      finish(here);
    in_word = w;
  }
  if (in_word)
    finish(text.size());
  return v >= 1 && (v >= 2 || n < 4) && 6 * v >= n;
}

std::string_view spelling_message(ProofLanguage language) {
  switch (language) {
    case ProofLanguage::Polish:
      return "Mo\xC5\xBCliwy b\xC5\x82\xC4\x85"
             "d pisowni";
    case ProofLanguage::Portuguese:
      return "Poss\xC3\xADvel erro de ortografia";
    case ProofLanguage::Italian:
      return "Possibile errore di ortografia";
    case ProofLanguage::Croatian:
      return "Mogu\xC4\x87"
             "a pravopisna pogre\xC5\xA1ka";
    case ProofLanguage::Turkish:
      return "Olas\xC4\xB1 yaz\xC4\xB1m hatas\xC4\xB1";
    case ProofLanguage::Russian:
      return "\xD0\x92\xD0\xBE\xD0\xB7\xD0\xBC\xD0\xBE\xD0\xB6\xD0\xBD\xD0\xB0 "
             "\xD0\xBE\xD1\x80\xD1\x84\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD1\x84\xD0\xB8\xD1\x87\xD0\xB5\xD1"
             "\x81"
             "\xD0\xBA\xD0\xB0\xD1\x8F \xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0";
    case ProofLanguage::Czech:
      return "Mo\xC5\xBEn\xC3\xA1 pravopisn\xC3\xA1 chyba";
    case ProofLanguage::Indonesian:
      return "Kemungkinan salah eja";
    case ProofLanguage::SpanishEs:
    case ProofLanguage::SpanishMx:
    case ProofLanguage::SpanishLatam:
    case ProofLanguage::SpanishUy:
      return "Posible error ortogr\xC3\xA1"
             "fico";
    default:
      return "Possible spelling mistake";
  }
}

std::optional<ProofIssue> spelling_issue_at(std::string_view text,
                                            std::size_t start,
                                            std::size_t end,
                                            ProofLanguage language,
                                            const ProofOptions& options,
                                            bool in_address) {
  if (end < start || !uni::is_boundary(text, start) || !uni::is_boundary(text, end))
    return std::nullopt;
  if (in_address && options.ignoreInternet)
    return std::nullopt;
  std::string_view word = text.substr(start, end - start);
  if (is_english(language) && looks_vietnamese_word(word))
    return std::nullopt;
  if (check_word(word, language, options))
    return std::nullopt;
  ProofIssue issue;
  issue.message = std::string(spelling_message(language));
  issue.start = start;
  issue.end = end;
  issue.kind = IssueKind::Spelling;
  issue.language = language;
  return issue;
}

}  // namespace scrivlane_proof
