#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::es {
namespace {

bool is_opening_sign(char32_t c) {
  return c == 0xA1 || c == 0xBF;
}
bool is_alphanumeric(char32_t c) {
  return uni::is_alphabetic(c) || (c >= '0' && c <= '9') || uni::is_numeric_gc(c);
}
bool is_clause_boundary(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || c == '!' || c == '"' || c == '(' || c == '?' || c == '[' ||
         c == 0xAB || c == 0x2014 || c == 0x201C || c == 0x2026;
}

struct Char {
  std::size_t at;
  char32_t c;
};

}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const ProofLanguage code = call.language;
  grammar::Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  auto add = [&](std::string message, std::string suggestion, std::size_t start, std::size_t end) {
    out.push_back(grammar::issue(code, std::move(message), {std::move(suggestion)}, start, end));
  };
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    std::string_view g = p.gap(i), a = p.word(i - 1), b = p.word(i);
    if (g.empty() || !grammar::all_white(g))
      continue;
    bool letters = true;
    std::size_t at = 0;
    while (at < a.size()) {
      char32_t c = uni::next(a, at);
      letters = letters && (uni::is_alphabetic(c) || uni::is_mark(c));
    }
    if (!letters || uni::to_lower(uni::nfc(a)) != uni::to_lower(uni::nfc(b)))
      continue;
    add("Palabra repetida: «" + std::string(b) + "»", std::string(a), p.words[i - 1].start, p.words[i].end);
  }

  std::vector<Char> chars;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t here = at;
    chars.push_back({here, uni::next(text, at)});
  }
  auto end_of = [&](std::size_t i) { return i + 1 < chars.size() ? chars[i + 1].at : text.size(); };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].c;
    if (c == ' ' && i + 1 < chars.size()) {
      char32_t mark = chars[i + 1].c;
      std::optional<char32_t> n;
      if (i + 2 < chars.size())
        n = chars[i + 2].c;
      auto final_test = [&] {
        return !n || uni::is_white(*n) || *n == '!' || *n == '?' || *n == '"' || *n == 0xBB || *n == 0x2019 ||
               *n == 0x201D;
      };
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
        case ':':
          if (i > 0 && chars[i - 1].c >= '0' && chars[i - 1].c <= '9' && n == U' ')
            report = !(i + 3 < chars.size() && chars[i + 3].c >= '0' && chars[i + 3].c <= '9');
          else
            report = final_test();
          break;
        case '!':
        case '?':
          report = final_test();
          break;
        default:
          break;
      }
      if (report) {
        std::string s;
        uni::append(s, mark);
        add("Espacio antes de un signo de puntuación", s, chars[i].at, chars[i].at + 2);
      }
    } else if (is_opening_sign(c) && chars[i].at + 2 < text.size() && text[chars[i].at + 2] == ' ') {
      std::size_t k = i + 1;
      while (k < chars.size() && uni::is_white(chars[k].c))
        ++k;
      if (k < chars.size() && is_alphanumeric(chars[k].c)) {
        std::string s;
        uni::append(s, c);
        add("Espacio después de un signo de apertura", s, chars[i].at, chars[i].at + 3);
      }
    }
  }
  grammar::double_spaces(p, "Espacio doble", code, out);

  // Address tokens, as byte ranges.
  std::vector<std::pair<std::size_t, std::size_t>> tokens;
  for (std::size_t i = 0; i < chars.size();) {
    if (uni::is_white(chars[i].c)) {
      ++i;
      continue;
    }
    std::size_t k = i;
    while (k < chars.size() && !uni::is_white(chars[k].c))
      ++k;
    std::string_view t =
        text.substr(chars[i].at, (k < chars.size() ? chars[k].at : text.size()) - chars[i].at);
    if (t.find("://") != std::string_view::npos || t.find('@') != std::string_view::npos ||
        (t.size() >= 4 && t.starts_with("www.")))
      tokens.emplace_back(chars[i].at, chars[i].at + t.size());
    i = k;
  }
  auto token_of = [&](std::size_t at) -> const std::pair<std::size_t, std::size_t>* {
    for (const auto& t : tokens)
      if (at >= t.first && at < t.second)
        return &t;
    return nullptr;
  };
  int open = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].c;
    std::optional<char32_t> prev, next;
    if (i > 0)
      prev = chars[i - 1].c;
    if (i + 1 < chars.size())
      next = chars[i + 1].c;
    if (is_opening_sign(c)) {
      if (!prev || !is_opening_sign(*prev))
        ++open;
      continue;
    }
    if (c != '?' && c != '!')
      continue;
    if (prev && (*prev == '!' || *prev == '?'))
      continue;
    if (prev == U'(' && next == U')')
      continue;
    if (next && is_alphanumeric(*next))
      continue;
    if (token_of(chars[i].at))
      continue;
    if (open > 0) {
      --open;
      continue;
    }
    std::size_t s = 0;
    for (std::size_t k = i; k-- > 0;) {
      char32_t b = chars[k].c;
      std::size_t after = end_of(k);
      if (is_opening_sign(b)) {
        s = after;
        break;
      }
      if (auto t = token_of(chars[k].at)) {
        if ((b == '.' || b == '!' || b == '?') && after == t->second) {
          s = after;
          break;
        }
        continue;
      }
      if (is_clause_boundary(b)) {
        s = after;
        break;
      }
      if (b == '.' || b == ':' || b == ';') {
        if (k + 1 < chars.size() && is_alphanumeric(chars[k + 1].c))
          continue;
        s = after;
        break;
      }
    }
    open = 0;
    std::size_t first = s;
    while (first < chars[i].at) {
      std::size_t probe = first;
      if (!uni::is_white(uni::next(text, probe)))
        break;
      first = probe;
    }
    std::string_view clause = text.substr(first, end_of(i) - first);
    bool letter = false;
    std::size_t at = 0;
    while (at < clause.size())
      letter = uni::is_alphabetic(uni::next(clause, at)) || letter;
    if (!letter)
      continue;
    bool question = c == '?';
    add(question ? "Falta el signo de interrogación de apertura (¿)"
                 : "Falta el signo de exclamación de apertura (¡)",
        (question ? "¿" : "¡") + std::string(clause), first, end_of(i));
  }
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::es
