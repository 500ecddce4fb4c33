#include "scrivlane/doc/collation.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// Combining marks and the lower-case letters they compose with.
struct MarkPairs {
  char32_t mark;
  std::string_view bases;
};
constexpr MarkPairs kPairs[] = {
    {0x300, "aeinouwy"},
    {0x301, "acegiklmnoprsuwyz"},
    {0x302, "aceghijosuwyz"},
    {0x303, "aeinouvy"},
    {0x304, "aegiouy"},
    {0x306, "aegiou"},
    {0x307, "abcdefghmnoprstwxyz"},
    {0x308, "aehiotuwxy"},
    {0x30A, "auwy"},
    {0x30B, "ou"},
    {0x30C, "acdeghijklnorstuz"},
    {0x326, "st"},
    {0x327, "cdeghklnrst"},
    {0x328, "aeiou"},
};

bool composes(char32_t base, char32_t mark) {
  if ((base == 0x435 && mark == 0x308) || (base == 0x438 && mark == 0x306))
    return true;
  if (base > 0x7F)
    return false;
  for (const MarkPairs& p : kPairs)
    if (p.mark == mark)
      return p.bases.find(static_cast<char>(base)) != std::string_view::npos;
  return false;
}

struct BaseEntry {
  std::string_view letter;
  std::string_view base;
  std::uint16_t accent;
};
constexpr BaseEntry kBaseTable[] = {
    {"à", "a", 2},   {"á", "a", 1},  {"â", "a", 3},  {"ã", "a", 5},   {"ä", "a", 4},  {"å", "a", 6},
    {"ā", "a", 13},  {"ă", "a", 12}, {"ą", "a", 9},  {"æ", "ae", 16}, {"ç", "c", 8},  {"ć", "c", 1},
    {"ĉ", "c", 3},   {"ċ", "c", 10}, {"č", "c", 7},  {"ď", "d", 7},   {"đ", "d", 11}, {"ð", "d", 18},
    {"è", "e", 2},   {"é", "e", 1},  {"ê", "e", 3},  {"ë", "e", 4},   {"ē", "e", 13}, {"ĕ", "e", 12},
    {"ė", "e", 10},  {"ę", "e", 9},  {"ě", "e", 7},  {"ĝ", "g", 3},   {"ğ", "g", 12}, {"ġ", "g", 10},
    {"ģ", "g", 8},   {"ĥ", "h", 3},  {"ħ", "h", 11}, {"ì", "i", 2},   {"í", "i", 1},  {"î", "i", 3},
    {"ï", "i", 4},   {"ĩ", "i", 5},  {"ī", "i", 13}, {"ĭ", "i", 12},  {"į", "i", 9},  {"ı", "i", 17},
    {"ĳ", "ij", 16}, {"ĵ", "j", 3},  {"ķ", "k", 8},  {"ĺ", "l", 1},   {"ļ", "l", 8},  {"ľ", "l", 7},
    {"ŀ", "l", 10},  {"ł", "l", 11}, {"ñ", "n", 5},  {"ń", "n", 1},   {"ņ", "n", 8},  {"ň", "n", 7},
    {"ò", "o", 2},   {"ó", "o", 1},  {"ô", "o", 3},  {"õ", "o", 5},   {"ö", "o", 4},  {"ø", "o", 11},
    {"ō", "o", 13},  {"ŏ", "o", 12}, {"ő", "o", 14}, {"œ", "oe", 16}, {"ŕ", "r", 1},  {"ŗ", "r", 8},
    {"ř", "r", 7},   {"ś", "s", 1},  {"ŝ", "s", 3},  {"ş", "s", 8},   {"š", "s", 7},  {"ș", "s", 15},
    {"ß", "ss", 16}, {"ţ", "t", 8},  {"ť", "t", 7},  {"ŧ", "t", 11},  {"ț", "t", 15}, {"ù", "u", 2},
    {"ú", "u", 1},   {"û", "u", 3},  {"ü", "u", 4},  {"ũ", "u", 5},   {"ū", "u", 13}, {"ŭ", "u", 12},
    {"ů", "u", 6},   {"ű", "u", 14}, {"ų", "u", 9},  {"ŵ", "w", 3},   {"ý", "y", 1},  {"ÿ", "y", 4},
    {"ŷ", "y", 3},   {"ź", "z", 1},  {"ż", "z", 10}, {"ž", "z", 7},
};

const BaseEntry* base_entry(std::string_view text) {
  for (const BaseEntry& e : kBaseTable)
    if (text.starts_with(e.letter))
      return &e;
  return nullptr;
}

// One tailoring written compactly: "text=base+offset[/secondary]" entries separated by spaces.
Tailoring parse_tailoring(std::string_view spec) {
  Tailoring out;
  while (!spec.empty()) {
    const std::size_t space = spec.find(' ');
    std::string_view item = spec.substr(0, space);
    spec = space == std::string_view::npos ? std::string_view{} : spec.substr(space + 1);
    const std::size_t eq = item.find('=');
    const std::size_t plus = item.rfind('+');
    const std::size_t slash = item.find('/', plus);
    TailoringEntry e;
    e.text = std::string(item.substr(0, eq));
    e.base = utf8::decode_at(item, eq + 1);
    e.offset = static_cast<std::uint32_t>(std::stoul(std::string(item.substr(plus + 1, slash - plus - 1))));
    if (slash != std::string_view::npos)
      e.secondary = static_cast<std::uint16_t>(std::stoul(std::string(item.substr(slash + 1))));
    out.push_back(std::move(e));
  }
  return out;
}

struct LanguageTailoring {
  std::string_view languages;  // two-letter subtags joined by spaces
  std::string_view entries;
};
constexpr LanguageTailoring kTailorings[] = {
    {"pl", "ą=a+1 ć=c+1 ę=e+1 ł=l+1 ń=n+1 ó=o+1 ś=s+1 ź=z+1 ż=z+2"},
    {"cs", "č=c+1 ch=h+1 ř=r+1 š=s+1 ž=z+1"},
    {"sk", "ä=a+1 č=c+1 ch=h+1 ô=o+1 š=s+1 ž=z+1"},
    {"hu", "cs=c+1 dz=d+1 dzs=d+2 gy=g+1 ly=l+1 ny=n+1 ö=o+1 ő=o+1/14 sz=s+1 ty=t+1 ü=u+1 ű=u+1/14 zs=z+1"},
    {"sv fi", "å=z+1 ä=z+2 æ=z+2/16 ö=z+3 ø=z+3/11"},
    {"da nb nn no", "æ=z+1 ä=z+1/4 ø=z+2 ö=z+2/4 å=z+3"},
    {"es gl", "ñ=n+1"},
    {"ru", "ё=е+0/4"},
    {"tr az", "ç=c+1 ğ=g+1 ı=h+1 ö=o+1 ş=s+1 ü=u+1"},
    {"hr bs sr", "č=c+1 ć=c+2 dž=d+1 đ=d+2 lj=l+1 nj=n+1 š=s+1 ž=z+1"},
    {"ro", "ă=a+1 â=a+2 î=i+1 ș=s+1 ş=s+1/8 ț=t+1 ţ=t+1/8"},
    {"et", "š=s+1 z=s+2 ž=s+3 õ=w+1 ä=w+2 ö=w+3 ü=w+4"},
    {"lt sl", "č=c+1 š=s+1 ž=z+1"},
    {"lv", "č=c+1 ģ=g+1 ķ=k+1 ļ=l+1 ņ=n+1 š=s+1 ž=z+1"},
    {"is", "á=a+1 ð=d+1 é=e+1 í=i+1 ó=o+1 ú=u+1 ý=y+1 þ=z+1 æ=z+2 ö=z+3"},
};

std::string to_lower(std::string_view text) {
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

std::string sort_normalize(std::string_view text) {
  const std::string lower = to_lower(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  std::string out;
  for (std::size_t i = 0; i < lower.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(lower, i, len);
    i += len;
    if (i < lower.size()) {
      std::size_t mark_len = 0;
      const char32_t mark = utf8::decode(lower, i, mark_len);
      if (composes(c, mark) && U_SUCCESS(status)) {
        const UChar32 composed = nfc->composePair(static_cast<UChar32>(c), static_cast<UChar32>(mark));
        if (composed >= 0) {
          utf8::append(out, static_cast<char32_t>(composed));
          i += mark_len;
          continue;
        }
      }
    }
    utf8::append(out, c);
  }
  return out;
}

std::string sort_language(std::optional<std::string_view> tag) {
  if (!tag)
    return {};
  std::string subtag(utf8::trim_white_space(tag->substr(0, tag->find_first_of("_-"))));
  for (char& c : subtag)
    c = utf8::lower_ascii(c);
  return subtag;
}

Tailoring collation_tailoring(const std::optional<std::string>& language) {
  const std::string subtag = sort_language(language);
  if (subtag.size() != 2)
    return {};
  for (const LanguageTailoring& t : kTailorings)
    for (std::size_t at = 0; at < t.languages.size(); at += 3)
      if (t.languages.substr(at, 2) == subtag)
        return parse_tailoring(t.entries);
  return {};
}

std::optional<CollationElement> collation_element(std::string_view text, const Tailoring& tailoring) {
  if (text.empty())
    return std::nullopt;
  const TailoringEntry* match = nullptr;
  for (const TailoringEntry& e : tailoring)
    if (text.starts_with(e.text) && (!match || e.text.size() >= match->text.size()))
      match = &e;
  if (match && utf8::is_boundary(text, match->text.size())) {
    const std::uint64_t p = static_cast<std::uint64_t>(match->base) * 16 + match->offset;
    const std::uint32_t primary =
        p > std::numeric_limits<std::uint32_t>::max() ? 0xFFFFFFFF : static_cast<std::uint32_t>(p);
    return CollationElement{{primary}, match->secondary, true, match->text.size()};
  }
  std::size_t n = 0;
  const char32_t c = utf8::decode(text, 0, n);
  if (const BaseEntry* e = base_entry(text); e && e->letter.size() == n) {
    CollationElement out{{}, e->accent, false, n};
    for (char b : e->base)
      out.primaries.push_back(static_cast<std::uint32_t>(b) * 16);
    return out;
  }
  if (c >= 0x300 && c <= 0x36F)
    return CollationElement{{}, static_cast<std::uint16_t>(c - 0x300 + 32), false, n};
  return CollationElement{{static_cast<std::uint32_t>(c) * 16}, 0, false, n};
}

CollationKey collation_key(std::string_view text, const std::optional<std::string>& language) {
  CollationKey key;
  key.text = sort_normalize(text);
  const Tailoring tailoring = collation_tailoring(language);
  std::size_t pos = 0;
  while (pos < key.text.size() && utf8::is_boundary(key.text, pos)) {
    auto e = collation_element(std::string_view(key.text).substr(pos), tailoring);
    if (!e)
      break;
    pos += e->len;
    if (!e->primaries.empty()) {
      key.primaries.push_back(e->primaries[0]);
      key.secondaries.push_back(e->secondary);
      for (std::size_t i = 1; i < e->primaries.size(); ++i) {
        key.primaries.push_back(e->primaries[i]);
        key.secondaries.push_back(0);
      }
    } else if (!key.secondaries.empty()) {
      const std::uint32_t sum = static_cast<std::uint32_t>(key.secondaries.back()) + e->secondary;
      key.secondaries.back() = static_cast<std::uint16_t>(std::min<std::uint32_t>(sum, 0xFFFF));
    }
  }
  return key;
}

std::optional<std::string> index_heading(std::string_view bytes, const std::optional<std::string>& language) {
  std::string decoded;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(bytes, i, len);
    utf8::append(decoded, c);
    i += len;
  }
  const std::string t = sort_normalize(decoded);
  auto e = collation_element(t, collation_tailoring(language));
  if (!e)
    return std::nullopt;
  std::string letters = t.substr(0, e->len);
  if (!e->tailored && e->secondary != 0)
    if (const BaseEntry* b = base_entry(letters))
      letters = std::string(b->base);
  std::size_t n = 0;
  const char32_t first = utf8::decode(letters, 0, n);
  std::string out;
  if (first < 0xB5) {
    utf8::append(out, first >= 'a' && first <= 'z' ? first - 32 : first);
  } else {
    icu::UnicodeString u(static_cast<UChar32>(first));
    u.toUpper(icu::Locale::getRoot());
    u.toUTF8String(out);
  }
  out += letters.substr(n);
  return out;
}

std::string name_key(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    if (!utf8::is_white_space(c) && c != '-' && c != '_')
      out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace scrivlane_doc
