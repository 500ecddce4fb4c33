#pragma once
// List number formats: how a list level, a page number or a note number writes its number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_doc {

// clang-format off
#define SCRIVLANE_NUM_FMTS(X)                                                                      \
  X(decimal) X(upperRoman) X(lowerRoman) X(upperLetter) X(lowerLetter) X(ordinal) X(cardinalText)  \
  X(ordinalText) X(decimalZero) X(bullet) X(none) X(hex) X(chicago) X(ideographDigital)            \
  X(japaneseCounting) X(aiueo) X(iroha) X(decimalFullWidth) X(decimalHalfWidth) X(japaneseLegal)   \
  X(japaneseDigitalTenThousand) X(decimalEnclosedCircle) X(decimalFullWidth2) X(aiueoFullWidth)    \
  X(irohaFullWidth) X(ganada) X(chosung) X(decimalEnclosedFullstop) X(decimalEnclosedParen)        \
  X(decimalEnclosedCircleChinese) X(ideographEnclosedCircle) X(ideographTraditional)               \
  X(ideographZodiac) X(ideographZodiacTraditional) X(taiwaneseCounting)                            \
  X(ideographLegalTraditional) X(taiwaneseCountingThousand) X(taiwaneseDigital)                    \
  X(chineseCounting) X(chineseLegalSimplified) X(chineseCountingThousand) X(koreanDigital)         \
  X(koreanCounting) X(koreanLegal) X(koreanDigital2) X(vietnameseCounting) X(russianLower)         \
  X(russianUpper) X(numberInDash) X(hebrew1) X(hebrew2) X(arabicAlpha) X(arabicAbjad)              \
  X(hindiVowels) X(hindiConsonants) X(hindiNumbers) X(hindiCounting) X(thaiLetters)                \
  X(thaiNumbers) X(thaiCounting) X(bahtText) X(dollarText)
// clang-format on

// The enumerators keep the format names, which are also their text form.
enum class NumFmt : std::uint8_t {
#define SCRIVLANE_NUM_FMT_ENUM(name) name,
  SCRIVLANE_NUM_FMTS(SCRIVLANE_NUM_FMT_ENUM)
#undef SCRIVLANE_NUM_FMT_ENUM
};

std::string_view num_fmt_name(NumFmt f);
// The format of that exact name; `decimal` for any other text.
NumFmt parse_num_fmt(std::string_view name);
// The number written in the format; never fails (numbers a format cannot write fall back to
// decimal digits).
std::string format_number(NumFmt f, std::uint32_t n);
std::string english_cardinal(std::uint32_t n);
std::string english_ordinal(std::uint32_t n);

}  // namespace scrivlane_doc
