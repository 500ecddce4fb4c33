#include "scrivlane/doc/numfmt.h"

#include <algorithm>
#include <array>
#include <vector>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::array kNames = {
#define SCRIVLANE_NUM_FMT_NAME(name) std::string_view(#name),
    SCRIVLANE_NUM_FMTS(SCRIVLANE_NUM_FMT_NAME)
#undef SCRIVLANE_NUM_FMT_NAME
};

// The characters of a UTF-8 text, each as its own string.
std::vector<std::string> chars(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 0;
    utf8::decode(s, i, len);
    out.emplace_back(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

std::string digits_with(std::uint32_t n, const std::vector<std::string>& table) {
  std::string out;
  for (char c : std::to_string(n))
    out += table[static_cast<std::size_t>(c - '0')];
  return out;
}

// The n-th (1-based) character of a sequence, or decimal digits outside it.
std::string nth_or_decimal(std::uint32_t n, std::string_view sequence) {
  auto seq = chars(sequence);
  if (n >= 1 && n <= seq.size())
    return seq[n - 1];
  return std::to_string(n);
}

std::string enclosed(std::uint32_t n, char32_t first, std::uint32_t last) {
  if (n < 1 || n > last)
    return std::to_string(n);
  std::string out;
  utf8::append(out, first + n - 1);
  return out;
}

const std::vector<std::string> kIdeoDigits = chars("〇一二三四五六七八九");
const std::vector<std::string> kKoreanDigits = chars("영일이삼사오육칠팔구");

struct CountingTable {
  std::string_view digits;  // 0..9
  std::string_view units;   // 10, 100, 1000, 10^4, 10^8
  std::string_view zero;    // empty: none
  int mode;
};

constexpr CountingTable kJapaneseCounting{"〇一二三四五六七八九", "十百千万億", "", 2};
constexpr CountingTable kJapaneseLegal{"〇壱弐参四伍六七八九", "拾百阡萬億", "", 0};
constexpr CountingTable kTraditionalLegal{"零壹貳參肆伍陸柒捌玖", "拾佰仟萬億", "零", 0};
constexpr CountingTable kTaiwaneseThousand{"〇一二三四五六七八九", "十百千萬億", "零", 1};
constexpr CountingTable kSimplifiedLegal{"零壹贰叁肆伍陆柒捌玖", "拾佰仟万亿", "零", 0};
constexpr CountingTable kChineseThousand{"〇一二三四五六七八九", "十百千万亿", "零", 1};
constexpr CountingTable kKoreanCounting{"영일이삼사오육칠팔구", "십백천만억", "", 2};

std::string counting_text(std::uint32_t n, const CountingTable& t) {
  if (n == 0)
    return t.zero.empty() ? std::string("〇") : std::string(t.zero);
  const auto digits = chars(t.digits);
  const auto units = chars(t.units);
  const std::uint32_t groups[3] = {n / 100000000, (n / 10000) % 10000, n % 10000};
  std::string out;
  bool zero_pending = false;
  for (int g = 0; g < 3; ++g) {
    if (groups[g] == 0) {
      if (!out.empty())
        zero_pending = true;
      continue;
    }
    const std::uint32_t place[4] = {groups[g] / 1000, (groups[g] / 100) % 10, (groups[g] / 10) % 10,
                                    groups[g] % 10};
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t d = place[k];
      if (d == 0) {
        if (!out.empty())
          zero_pending = true;
        continue;
      }
      if (zero_pending && !t.zero.empty())
        out += t.zero;
      zero_pending = false;
      bool omit_one = false;
      if (d == 1) {
        if (k <= 1)
          omit_one = t.mode == 2;
        if (k == 2)
          omit_one = t.mode == 2 || (t.mode == 1 && out.empty());
      }
      if (!omit_one)
        out += digits[d];
      if (k < 3)
        out += units[static_cast<std::size_t>(2 - k)];
    }
    if (g == 0)
      out += units[4];
    if (g == 1)
      out += units[3];
    zero_pending = false;
  }
  return out;
}

std::string ten_thousand_groups(std::uint32_t n) {
  const std::uint32_t groups[3] = {n / 100000000, (n / 10000) % 10000, n % 10000};
  const char* units[3] = {"億", "万", ""};
  std::string out;
  for (int g = 0; g < 3; ++g) {
    if (out.empty()) {
      if (groups[g] == 0 && g < 2)
        continue;
      out += digits_with(groups[g], kIdeoDigits) + units[g];
    } else {
      std::string padded = std::to_string(groups[g]);
      padded.insert(0, 4 - padded.size(), '0');
      for (char c : padded)
        out += kIdeoDigits[static_cast<std::size_t>(c - '0')];
      out += units[g];
    }
  }
  return out;
}

std::string roman(std::uint32_t n) {
  static constexpr std::pair<std::uint32_t, const char*> pairs[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  n = std::min<std::uint32_t>(n, 50000);
  for (auto [value, text] : pairs)
    while (n >= value) {
      out += text;
      n -= value;
    }
  return out;
}

// Unicode upper-case of the letters the lower-case formats use (Latin and Cyrillic).
std::string upper(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 0;
    char32_t c = utf8::decode(s, i, len);
    i += len;
    if (c >= 'a' && c <= 'z')
      c -= 32;
    else if (c >= 0x430 && c <= 0x44F)
      c -= 32;
    utf8::append(out, c);
  }
  return out;
}

std::string capitalise_words(std::string s) {
  bool start = true;
  for (char& c : s) {
    if (start && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    start = c == '-' || c == ' ';
  }
  return s;
}

std::string cardinal_lower(std::uint32_t n) {
  static constexpr const char* small[] = {"zero",    "one",     "two",       "three",    "four",
                                          "five",    "six",     "seven",     "eight",    "nine",
                                          "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                          "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr const char* tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                         "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (n < 20)
    return small[n];
  if (n < 100)
    return n % 10 == 0 ? std::string(tens[n / 10]) : std::string(tens[n / 10]) + "-" + small[n % 10];
  if (n < 1000) {
    std::string out = cardinal_lower(n / 100) + " hundred";
    return n % 100 == 0 ? out : out + " " + cardinal_lower(n % 100);
  }
  std::string out = cardinal_lower(n / 1000) + " thousand";
  return n % 1000 == 0 ? out : out + " " + cardinal_lower(n % 1000);
}

}  // namespace

std::string_view num_fmt_name(NumFmt f) {
  return kNames[static_cast<std::size_t>(f)];
}

NumFmt parse_num_fmt(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name)
      return static_cast<NumFmt>(i);
  return NumFmt::decimal;
}

std::string english_cardinal(std::uint32_t n) {
  return capitalise_words(cardinal_lower(std::min<std::uint32_t>(n, 999999)));
}

std::string english_ordinal(std::uint32_t n) {
  const std::string words = cardinal_lower(std::min<std::uint32_t>(n, 999999));
  const std::size_t cut = words.find_last_of("- ");
  const std::string front = cut == std::string::npos ? "" : words.substr(0, cut + 1);
  std::string last = cut == std::string::npos ? words : words.substr(cut + 1);
  static constexpr std::pair<const char*, const char*> special[] = {
      {"one", "first"},    {"two", "second"}, {"three", "third"},   {"five", "fifth"},
      {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"}};
  bool replaced = false;
  for (auto [from, to] : special)
    if (last == from) {
      last = to;
      replaced = true;
    }
  if (!replaced) {
    if (last.back() == 'y') {
      while (!last.empty() && last.back() == 'y')
        last.pop_back();
      last += "ieth";
    } else {
      last += "th";
    }
  }
  return capitalise_words(front + last);
}

std::string format_number(NumFmt f, std::uint32_t n) {
  using F = NumFmt;
  const std::string dec = std::to_string(n);
  switch (f) {
    case F::decimalZero:
      return n < 10 ? "0" + dec : dec;
    case F::numberInDash:
      return "- " + dec + " -";
    case F::ordinal: {
      const char* suffix = "th";
      if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1)
          suffix = "st";
        if (n % 10 == 2)
          suffix = "nd";
        if (n % 10 == 3)
          suffix = "rd";
      }
      return dec + suffix;
    }
    case F::lowerRoman:
      return roman(n);
    case F::upperRoman:
      return upper(roman(n));
    case F::lowerLetter:
    case F::upperLetter: {
      if (n == 0)
        return "";
      const std::uint32_t k = std::min<std::uint32_t>(n - 1, 779);
      std::string s = repeat(std::string(1, static_cast<char>('a' + k % 26)), k / 26 + 1);
      return f == F::upperLetter ? upper(s) : s;
    }
    case F::russianLower:
    case F::russianUpper: {
      if (n == 0)
        return "";
      static const auto letters = chars("абвгдежзиклмнопрстуфхцчшщыэюя");
      const std::uint32_t k = std::min<std::uint32_t>(n - 1, 869);
      std::string s = repeat(letters[k % 29], k / 29 + 1);
      return f == F::russianUpper ? upper(s) : s;
    }
    case F::arabicAlpha:
    case F::arabicAbjad: {
      if (n == 0)
        return "";
      static const auto alpha = chars("أبتثجحخدذرزسشصضطظعغفقكلمنهوي");
      static const auto abjad = chars("أبجدهوزحطيكلمنسعفصقرشتثخذضظغ");
      const std::uint32_t k = std::min<std::uint32_t>(n - 1, 839);
      return repeat((f == F::arabicAlpha ? alpha : abjad)[k % 28], k / 28 + 1);
    }
    case F::chicago: {
      if (n == 0)
        return "";
      static const auto symbols = chars("*†‡§");
      return repeat(symbols[(n - 1) % 4], std::min<std::uint32_t>((n - 1) / 4, 9) + 1);
    }
    case F::cardinalText:
      return english_cardinal(n);
    case F::ordinalText:
      return english_ordinal(n);
    case F::bullet:
    case F::none:
      return "";
    case F::decimalFullWidth:
    case F::decimalFullWidth2: {
      static const auto wide = chars("０１２３４５６７８９");
      return digits_with(n, wide);
    }
    case F::ideographDigital:
    case F::taiwaneseDigital:
    case F::koreanDigital2:
      return digits_with(n, kIdeoDigits);
    case F::koreanDigital:
      return digits_with(n, kKoreanDigits);
    case F::decimalEnclosedCircle:
      return enclosed(n, 0x2460, 20);
    case F::decimalEnclosedFullstop:
      return enclosed(n, 0x2488, 20);
    case F::decimalEnclosedParen:
      return enclosed(n, 0x2474, 20);
    case F::decimalEnclosedCircleChinese:
      return enclosed(n, 0x2460, 10);
    case F::ideographEnclosedCircle:
      return enclosed(n, 0x3280, 10);
    case F::ideographTraditional:
      return nth_or_decimal(n, "甲乙丙丁戊己庚辛壬癸");
    case F::ideographZodiac:
      return nth_or_decimal(n, "子丑寅卯辰巳午未申酉戌亥");
    case F::ideographZodiacTraditional: {
      if (n < 1 || n > 60)
        return dec;
      static const auto stems = chars("甲乙丙丁戊己庚辛壬癸");
      static const auto branches = chars("子丑寅卯辰巳午未申酉戌亥");
      return stems[(n - 1) % 10] + branches[(n - 1) % 12];
    }
    case F::aiueo:
      return nth_or_decimal(n, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ");
    case F::iroha:
      return nth_or_decimal(n, "ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳヰﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼヱﾋﾓｾｽ");
    case F::aiueoFullWidth:
      return nth_or_decimal(
          n, "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン");
    case F::irohaFullWidth:
      return nth_or_decimal(
          n,
          "イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセス");
    case F::ganada:
      return nth_or_decimal(n, "가나다라마바사아자차카타파하");
    case F::chosung:
      return nth_or_decimal(n, "ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ");
    case F::koreanLegal: {
      if (n < 1 || n > 99)
        return dec;
      static const char* tens[] = {"", "열", "스물", "서른", "마흔", "쉰", "예순", "일흔", "여든", "아흔"};
      static const char* units[] = {"", "하나", "둘", "셋", "넷", "다섯", "여섯", "일곱", "여덟", "아홉"};
      return std::string(tens[n / 10]) + units[n % 10];
    }
    case F::japaneseCounting:
      return counting_text(n, kJapaneseCounting);
    case F::japaneseLegal:
      return counting_text(n, kJapaneseLegal);
    case F::ideographLegalTraditional:
      return counting_text(n, kTraditionalLegal);
    case F::taiwaneseCountingThousand:
      return counting_text(n, kTaiwaneseThousand);
    case F::chineseLegalSimplified:
      return counting_text(n, kSimplifiedLegal);
    case F::chineseCountingThousand:
      return counting_text(n, kChineseThousand);
    case F::koreanCounting:
      return counting_text(n, kKoreanCounting);
    case F::chineseCounting:
      return n > 99 ? digits_with(n, kIdeoDigits) : counting_text(n, kChineseThousand);
    case F::taiwaneseCounting:
      return n > 99 ? digits_with(n, kIdeoDigits) : counting_text(n, kTaiwaneseThousand);
    case F::japaneseDigitalTenThousand:
      return ten_thousand_groups(n);
    default:
      return dec;
  }
}

}  // namespace scrivlane_doc
