#include <system_error>

#include "lib/base/file.h"
#include "lib/base/utf8.h"
#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

constexpr std::uintmax_t kFileLimit = 67'108'864;
constexpr std::size_t kSetWindow = 8'192;

// Code points of bytes 0xA0-0xFF (ISO 8859-2) and 0x80-0xFF (KOI8-R, Windows-1251).
constexpr std::u32string_view kLatin2 =
    U"\u00A0\u0104\u02D8\u0141\u00A4\u013D\u015A\u00A7\u00A8\u0160\u015E\u0164\u0179\u00AD\u017D\u017B"
    U"\u00B0\u0105\u02DB\u0142\u00B4\u013E\u015B\u02C7\u00B8\u0161\u015F\u0165\u017A\u02DD\u017E\u017C"
    U"\u0154\u00C1\u00C2\u0102\u00C4\u0139\u0106\u00C7\u010C\u00C9\u0118\u00CB\u011A\u00CD\u00CE\u010E"
    U"\u0110\u0143\u0147\u00D3\u00D4\u0150\u00D6\u00D7\u0158\u016E\u00DA\u0170\u00DC\u00DD\u0162\u00DF"
    U"\u0155\u00E1\u00E2\u0103\u00E4\u013A\u0107\u00E7\u010D\u00E9\u0119\u00EB\u011B\u00ED\u00EE\u010F"
    U"\u0111\u0144\u0148\u00F3\u00F4\u0151\u00F6\u00F7\u0159\u016F\u00FA\u0171\u00FC\u00FD\u0163\u02D9";
constexpr std::u32string_view kKoi8r =
    U"\u2500\u2502\u250C\u2510\u2514\u2518\u251C\u2524\u252C\u2534\u253C\u2580\u2584\u2588\u258C\u2590"
    U"\u2591\u2592\u2593\u2320\u25A0\u2219\u221A\u2248\u2264\u2265\u00A0\u2321\u00B0\u00B2\u00B7\u00F7"
    U"\u2550\u2551\u2552\u0451\u2553\u2554\u2555\u2556\u2557\u2558\u2559\u255A\u255B\u255C\u255D\u255E"
    U"\u255F\u2560\u2561\u0401\u2562\u2563\u2564\u2565\u2566\u2567\u2568\u2569\u256A\u256B\u256C\u00A9"
    U"\u044E\u0430\u0431\u0446\u0434\u0435\u0444\u0433\u0445\u0438\u0439\u043A\u043B\u043C\u043D\u043E"
    U"\u043F\u044F\u0440\u0441\u0442\u0443\u0436\u0432\u044C\u044B\u0437\u0448\u044D\u0449\u0447\u044A"
    U"\u042E\u0410\u0411\u0426\u0414\u0415\u0424\u0413\u0425\u0418\u0419\u041A\u041B\u041C\u041D\u041E"
    U"\u041F\u042F\u0420\u0421\u0422\u0423\u0416\u0412\u042C\u042B\u0417\u0428\u042D\u0429\u0427\u042A";
constexpr std::u32string_view kCp1251 =
    U"\u0402\u0403\u201A\u0453\u201E\u2026\u2020\u2021\u20AC\u2030\u0409\u2039\u040A\u040C\u040B\u040F"
    U"\u0452\u2018\u2019\u201C\u201D\u2022\u2013\u2014\uFFFD\u2122\u0459\u203A\u045A\u045C\u045B\u045F"
    U"\u00A0\u040E\u045E\u0408\u00A4\u0490\u00A6\u00A7\u0401\u00A9\u0404\u00AB\u00AC\u00AD\u00AE\u0407"
    U"\u00B0\u00B1\u0406\u0456\u0491\u00B5\u00B6\u00B7\u0451\u2116\u0454\u00BB\u0458\u0405\u0455\u0457"
    U"\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417\u0418\u0419\u041A\u041B\u041C\u041D\u041E\u041F"
    U"\u0420\u0421\u0422\u0423\u0424\u0425\u0426\u0427\u0428\u0429\u042A\u042B\u042C\u042D\u042E\u042F"
    U"\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043A\u043B\u043C\u043D\u043E\u043F"
    U"\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449\u044A\u044B\u044C\u044D\u044E\u044F";

enum class Encoding { Utf8, Latin1, Latin2, Koi8r, Cp1251 };

std::optional<Encoding> encoding_named(std::string_view name) {
  if (name == "UTF-8" || name == "UTF8")
    return Encoding::Utf8;
  if (name == "ISO8859-1" || name == "ISO-8859-1")
    return Encoding::Latin1;
  if (name == "ISO8859-2" || name == "ISO-8859-2")
    return Encoding::Latin2;
  if (name == "KOI8-R" || name == "KOI8R")
    return Encoding::Koi8r;
  if (name == "CP1251" || name == "WINDOWS-1251" || name == "MICROSOFT-CP1251")
    return Encoding::Cp1251;
  return std::nullopt;
}

std::string decode_with(Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::Utf8:
      return std::string(bytes);
    case Encoding::Latin1:
      return latin1_to_string(bytes);
    case Encoding::Latin2:
      return decode_latin2(bytes);
    case Encoding::Koi8r:
      return decode_koi8r(bytes);
    case Encoding::Cp1251:
      return decode_cp1251(bytes);
  }
  return {};
}

std::optional<std::string> utf8_problem(std::string_view bytes) {
  const std::size_t at = base::utf8::valid_prefix(bytes);
  if (at == bytes.size())
    return std::nullopt;
  // The broken sequence covers its maximal valid prefix; one that the end cut short could still
  // have been whole.
  std::size_t end = at;
  base::utf8::next(bytes, end);
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (end == bytes.size() && lead >= 0xC2 && lead <= 0xF4)
    return "incomplete utf-8 byte sequence from index " + std::to_string(at);
  return "invalid utf-8 sequence of " + std::to_string(end - at) + " bytes from index " + std::to_string(at);
}

}  // namespace

std::string decode_single_byte(std::string_view bytes, std::u32string_view table) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out.push_back(static_cast<char>(b));
    else
      uni::append(out, table[b - 0x80]);
  }
  return out;
}

std::string decode_latin2(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    uni::append(out, b < 0xA0 ? char32_t{b} : kLatin2[b - 0xA0]);
  }
  return out;
}

std::string decode_koi8r(std::string_view bytes) {
  return decode_single_byte(bytes, kKoi8r);
}
std::string decode_cp1251(std::string_view bytes) {
  return decode_single_byte(bytes, kCp1251);
}

std::expected<std::string, std::string> read_dictionary_file(const std::filesystem::path& path) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error)
    return std::unexpected(path.string() + ": " + error.message());
  if (size > kFileLimit)
    return std::unexpected(path.string() + ": too large (" + std::to_string(size) + " bytes)");
  auto bytes = base::read_file(path);
  if (!bytes)
    return std::unexpected(path.string() + ": " + bytes.error());
  return std::move(*bytes);
}

std::expected<std::pair<std::string, std::string>, std::string> decode_dictionary_texts(
    std::string_view affix,
    std::string_view words) {
  std::string window = base::utf8::repair(affix.substr(0, kSetWindow));
  std::optional<std::string> name;
  std::string_view rest = window;
  while (!name) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    while (line.starts_with("\xEF\xBB\xBF"))
      line.remove_prefix(3);
    if (line.size() >= 4 && line.starts_with("SET ")) {
      name = std::string(uni::trim_white(line.substr(4)));
      if (name->empty())
        return std::unexpected("unsupported encoding ");
    }
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  std::string upper = name.value_or("UTF-8");
  for (char& c : upper)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
  auto encoding = encoding_named(upper);
  if (!encoding)
    return std::unexpected("unsupported encoding " + upper);
  if (*encoding == Encoding::Utf8) {
    if (auto problem = utf8_problem(affix))
      return std::unexpected(".aff: not UTF-8: " + *problem);
    if (auto problem = utf8_problem(words))
      return std::unexpected(".dic: not UTF-8: " + *problem);
  }
  return std::make_pair(decode_with(*encoding, affix), decode_with(*encoding, words));
}

std::expected<HunspellDict, std::string> HunspellDict::from_files(const std::filesystem::path& aff,
                                                                  const std::filesystem::path& dic) {
  auto affix = read_dictionary_file(aff);
  if (!affix)
    return std::unexpected(affix.error());
  auto words = read_dictionary_file(dic);
  if (!words)
    return std::unexpected(words.error());
  auto texts = decode_dictionary_texts(*affix, *words);
  if (!texts)
    return std::unexpected(texts.error());
  affix->clear();
  words->clear();
  return parse(texts->first, texts->second);
}

}  // namespace scrivlane_proof
