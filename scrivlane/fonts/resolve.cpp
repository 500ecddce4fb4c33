#include <algorithm>
#include <array>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"

namespace scrivlane_fonts::fontdb {
namespace {

using Names = std::initializer_list<std::string_view>;

constexpr std::size_t kMaxCachedName = 256;
constexpr std::size_t kMaxCacheEntries = 4096;

const Names kThaiSerif = {"Angsana New",   "AngsanaUPC", "Noto Serif Thai", "Cordia New",
                          "Leelawadee UI", "Tahoma",     "Noto Sans Thai"};
const Names kThai = {"Cordia New",     "Leelawadee UI", "Leelawadee", "Tahoma",
                     "Noto Sans Thai", "Browallia New", "Angsana New"};
const Names kHebrew = {"Noto Sans Hebrew", "David",       "Miriam",       "Segoe UI", "Arial",
                       "Tahoma",           "DejaVu Sans", "Source Sans 3"};
const Names kKhmer = {"Leelawadee UI", "Khmer UI", "DaunPenh", "MoolBoran", "Noto Sans Khmer"};
const Names kPersianSerif = {"Noto Naskh Arabic", "XB Zar",           "XB Niloofar", "Amiri",
                             "Vazirmatn",         "Noto Sans Arabic", "DejaVu Sans", "Source Serif 4"};
const Names kPersianSans = {"Vazirmatn",         "Sahel",       "Shabnam",      "Samim", "Noto Sans Arabic",
                            "Noto Naskh Arabic", "DejaVu Sans", "Source Sans 3"};
const Names kArial = {"Liberation Sans", "Helvetica", "Helvetica Neue", "Arimo", "Source Sans 3"};
const Names kArialUnicode = {"Arial",          "Liberation Sans", "Helvetica",
                             "Helvetica Neue", "Arimo",           "Source Sans 3"};
const Names kTimes = {"Liberation Serif", "Times", "Tinos", "Source Serif 4"};
const Names kPalatino = {
    "Palatino Linotype", "Palatino",   "Book Antiqua", "TeX Gyre Pagella", "P052",
    "URW Palladio L",    "Palladio",   "Caladea",      "Times New Roman",  "Liberation Serif",
    "Georgia",           "Noto Serif", "DejaVu Serif", "Source Serif 4"};
const Names kMonospace = {"Courier New", "Liberation Mono",  "Menlo",
                          "Consolas",    "DejaVu Sans Mono", "JetBrains Mono"};
const Names kSymbol = {"Apple Symbols",     "Segoe UI Symbol",     "DejaVu Sans",
                       "Noto Sans Symbols", "Noto Sans Symbols 2", "Source Sans 3"};
const Names kSerif = {"Caladea",    "Times New Roman", "Liberation Serif", "Georgia",
                      "Noto Serif", "DejaVu Serif",    "Source Serif 4"};
const Names kSans = {"Carlito",   "Helvetica Neue", "Arial",        "Liberation Sans",
                     "Noto Sans", "DejaVu Sans",    "Source Sans 3"};

const Names kThaiFamilies = {"cordia new",     "cordiaupc",     "angsana new",
                             "angsanaupc",     "browallia new", "browalliaupc",
                             "leelawadee",     "leelawadee ui", "leelawadee ui semilight",
                             "th sarabun new", "th sarabunpsk", "th sarabun psk",
                             "th sarabun",     "thonburi",      "ayuthaya",
                             "sathu",          "krungthep",     "silom",
                             "sukhumvit set",  "norasi",        "kinnari",
                             "garuda",         "laksaman",      "loma",
                             "purisa",         "sawasdee",      "umpush",
                             "waree",          "tlwg typo",     "tlwg typist",
                             "tlwg mono"};
const Names kPersianSerifNames = {"b nazanin",
                                  "b lotus",
                                  "b zar",
                                  "b mitra",
                                  "b badr",
                                  "b yagut",
                                  "b roya",
                                  "b compset",
                                  "b nazanin bold",
                                  "b lotus bold",
                                  "nazanin",
                                  "lotus",
                                  "zar",
                                  "mitra",
                                  "badr",
                                  "yagut",
                                  "roya",
                                  "ir nazanin",
                                  "ir lotus",
                                  "ir zar",
                                  "ir mitra",
                                  "ir badr",
                                  "irnazanin",
                                  "irlotus",
                                  "irzar",
                                  "irmitra",
                                  "irbadr",
                                  "traditional arabic",
                                  "simplified arabic",
                                  "arabic typesetting",
                                  "sakkal majalla",
                                  "adobe arabic",
                                  "andalus",
                                  "times new roman (arabic)"};
const Names kPersianSansNames = {"b yekan",
                                 "b titr",
                                 "b homa",
                                 "b koodak",
                                 "b traffic",
                                 "b jadid",
                                 "b elham",
                                 "b kamran",
                                 "b davat",
                                 "b ferdosi",
                                 "yekan",
                                 "titr",
                                 "homa",
                                 "koodak",
                                 "traffic",
                                 "ir titr",
                                 "ir homa",
                                 "irtitr",
                                 "irhoma",
                                 "iransans",
                                 "iransansweb",
                                 "iran sans",
                                 "iranyekan",
                                 "iran yekan",
                                 "iranyekanweb",
                                 "dana",
                                 "estedad",
                                 "dubai",
                                 "aldhabi",
                                 "urdu typesetting",
                                 "arabic transparent"};

constexpr std::array<std::uint32_t, 5> kThaiProbeChars = {0x0E19, 'A', 'z', '0', '9'};

bool one_of(std::string_view n, Names names) {
  return std::find(names.begin(), names.end(), n) != names.end();
}

bool thai_shape(std::string_view n) {
  return one_of(n, kThaiFamilies) || (n.size() >= 3 && (n.ends_with("upc") || n.starts_with("th "))) ||
         contains(n, "thai");
}

FamilyAliases list(Names names, bool specific = true) {
  return {std::vector<std::string_view>(names), specific};
}

}  // namespace

std::string_view strip_charset_suffix(std::string_view name) {
  std::string_view trimmed = trim_unicode_end(name);
  if (trimmed.empty())
    return name;
  std::string lower = ascii_lower(trimmed);
  for (std::string_view suffix :
       {" cyr", " ce", " greek", " tur", " baltic", " (arabic)", " (hebrew)", " (vietnamese)"}) {
    if (!std::string_view(lower).ends_with(suffix))
      continue;
    if (trimmed.size() <= suffix.size())
      return name;
    return trim_unicode_end(trimmed.substr(0, trimmed.size() - suffix.size()));
  }
  return name;
}

bool is_thai_family(std::string_view name) {
  return thai_shape(ascii_lower(name));
}

FamilyAliases family_aliases(std::string_view name) {
  std::string n = ascii_lower(name);
  if (one_of(n, {"norasi", "kinnari", "angsanaupc", "jasmineupc", "angsana new", "eucrosiaupc", "dilleniaupc",
                 "kodchiangupc"})) {
    return list(kThaiSerif);
  }
  if (contains(n, "thai") && contains(n, "serif"))
    return list(kThaiSerif);
  if (thai_shape(n))
    return list(kThai);
  if (n == "david" || n == "miriam" || contains(n, "hebrew"))
    return list(kHebrew);
  if (contains(n, "khmer") ||
      one_of(n, {"limon", "bokor", "angkor", "content", "dangrek", "daunpenh", "moolboran", "battambang"})) {
    return list(kKhmer);
  }
  if (one_of(n, kPersianSerifNames))
    return list(kPersianSerif);
  if (one_of(n, kPersianSansNames) || n.starts_with("iransans") || n.starts_with("iranyekan")) {
    return list(kPersianSans);
  }
  if (one_of(n, {"arial", "arial nova", "helvetica"}))
    return list(kArial);
  if (n == "arial unicode ms")
    return list(kArialUnicode);
  if (n == "times" || n == "times new roman")
    return list(kTimes);
  if (one_of(n, {"palatino", "palatino linotype", "book antiqua"}))
    return list(kPalatino);
  if (one_of(n, {"courier", "courier new", "consolas", "cascadia code", "cascadia mono", "lucida console"})) {
    return list(kMonospace);
  }
  if (one_of(n, {"symbol", "wingdings", "wingdings 2", "wingdings 3", "webdings", "segoe ui symbol"})) {
    return list(kSymbol);
  }
  if (one_of(n, {"garamond", "cambria", "cambria math", "georgia", "century", "constantia", "sitka",
                 "sitka text", "aptos serif", "bookman old style", "century schoolbook",
                 "baskerville old face"})) {
    return list(kSerif, false);
  }
  if (contains(n, "mono") || contains(n, "code"))
    return list(kMonospace, false);
  if (contains(n, "serif") && !contains(n, "sans"))
    return list(kSerif, false);
  return list(kSans, false);
}

ResolvedFace resolve_face(FontDb& db, std::string_view family, bool bold, bool italic) {
  std::uint64_t generation = db.generation.load();
  bool cacheable = family.size() <= kMaxCachedName;
  {
    std::lock_guard lock(db.resolve_cache_lock);
    if (db.resolve_cache_generation != generation) {
      db.resolve_cache.clear();
      db.resolve_cache_generation = generation;
    } else if (cacheable) {
      auto it = db.resolve_cache.find(ResolveKey{std::string(family), bold, italic});
      if (it != db.resolve_cache.end())
        return it->second;
    }
  }
  std::string_view trimmed = trim_unicode(family);
  std::string_view stripped = ascii_eq(trimmed, "symbol (pcl6)") ? "Symbol" : strip_charset_suffix(family);
  std::string chosen;
  bool fallback = false;
  if (has_family(db, family)) {
    chosen = family;
  } else if (stripped != family && has_family(db, stripped)) {
    chosen = stripped;
  } else {
    fallback = true;
    auto aliases = family_aliases(stripped);
    std::vector<std::string_view> present;
    for (auto name : aliases.families) {
      if (has_family(db, name))
        present.push_back(name);
    }
    if (is_thai_family(stripped)) {
      auto answers = [&](std::string_view name, auto test) {
        auto face = face_for_style(db, name, "Regular");
        return face->matches_family(name) && test(*face);
      };
      auto pick = std::find_if(present.begin(), present.end(), [&](std::string_view name) {
        return answers(name, [](const Face& f) {
          return std::all_of(kThaiProbeChars.begin(), kThaiProbeChars.end(),
                             [&](auto c) { return f.lookup_glyph(c); });
        });
      });
      if (pick == present.end()) {
        pick = std::find_if(present.begin(), present.end(), [&](std::string_view name) {
          return answers(
              name, [](const Face& f) { return bool((f.coverage()[0x0E19 / 64] >> (0x0E19 % 64)) & 1); });
        });
      }
      if (pick == present.end())
        pick = present.begin();
      chosen = pick == present.end() ? "Source Sans 3" : std::string(*pick);
    } else {
      chosen = present.empty() ? "Source Sans 3" : std::string(present.front());
    }
  }
  const char* style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
  FaceRef face = face_for_style(db, chosen, style);
  face_by_id(face);
  ResolvedFace answer{face, bold && face->weight < 600.0f, italic && !face->italic, fallback};
  if (cacheable) {
    std::lock_guard lock(db.resolve_cache_lock);
    if (db.resolve_cache_generation == generation) {
      if (db.resolve_cache.size() >= kMaxCacheEntries)
        db.resolve_cache.clear();
      db.resolve_cache[ResolveKey{std::string(family), bold, italic}] = answer;
    }
  }
  return answer;
}

}  // namespace scrivlane_fonts::fontdb
