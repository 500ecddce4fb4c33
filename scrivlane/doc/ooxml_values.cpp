#include "scrivlane/doc/ooxml_values.h"

#include "scrivlane/doc/enum_names.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// In the order of `Highlight`.
constexpr std::string_view kHighlightNames[] = {
    "none",       "yellow",   "green",     "cyan",      "magenta",     "blue",
    "red",        "darkBlue", "darkCyan",  "darkGreen", "darkMagenta", "darkRed",
    "darkYellow", "darkGray", "lightGray", "black",     "white",
};
constexpr std::string_view kPtabAlignNames[] = {"left", "center", "right"};
constexpr std::string_view kPtabRelativeNames[] = {"margin", "indent"};
constexpr std::string_view kBracketNames[] = {"none", "round", "square", "angle", "curly"};

// The ligature flags in the order they are written, each its bit of the flag counter.
constexpr std::string_view kLigatureNames[] = {"standard", "contextual", "historical", "discretional"};
constexpr bool Ligatures::*kLigatureFlags[] = {&Ligatures::standard, &Ligatures::contextual,
                                               &Ligatures::historical, &Ligatures::discretional};

}  // namespace

Highlight highlight_from_ooxml(std::string_view text) {
  return enum_from_name<Highlight>(kHighlightNames, text).value_or(Highlight::None);
}

std::string ligatures_to_text(const Ligatures& ligatures) {
  std::string out;
  int set = 0;
  for (std::size_t i = 0; i < std::size(kLigatureFlags); ++i) {
    if (!(ligatures.*kLigatureFlags[i]))
      continue;
    std::string name(kLigatureNames[i]);
    if (!out.empty())
      name[0] = static_cast<char>(name[0] - 'a' + 'A');
    out += name;
    ++set;
  }
  if (set == 0)
    return "none";
  if (set == static_cast<int>(std::size(kLigatureFlags)))
    return "all";
  return out;
}

std::optional<Ligatures> ligatures_from_text(std::string_view text) {
  for (unsigned bits = 0; bits < 16; ++bits) {
    Ligatures candidate;
    for (std::size_t i = 0; i < std::size(kLigatureFlags); ++i)
      candidate.*kLigatureFlags[i] = (bits >> i) & 1u;
    if (ligatures_to_text(candidate) == text)
      return candidate;
  }
  return std::nullopt;
}

std::optional<HAlign> ptab_align_from_ooxml(std::string_view text) {
  return enum_from_name<HAlign>(kPtabAlignNames, text);
}

std::optional<PTabRelativeTo> ptab_relative_from_ooxml(std::string_view text) {
  return enum_from_name<PTabRelativeTo>(kPtabRelativeNames, text);
}

std::optional<CombineBrackets> combine_brackets_from_ooxml(std::string_view text) {
  return enum_from_name<CombineBrackets>(kBracketNames, utf8::trim_white_space(text));
}

InlineObject note_separator_object(bool continuation) {
  const std::string element = continuation ? "w:continuationSeparator" : "w:separator";
  return Opaque{"docx", "<w:r><" + element + "/></w:r>", ""};
}

}  // namespace scrivlane_doc
