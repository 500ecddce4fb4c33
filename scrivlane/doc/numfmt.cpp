#include "scrivlane/doc/numfmt.h"

#include <array>

namespace scrivlane_doc {
namespace {

constexpr std::array kNames = {
#define SCRIVLANE_NUM_FMT_NAME(name) std::string_view(#name),
    SCRIVLANE_NUM_FMTS(SCRIVLANE_NUM_FMT_NAME)
#undef SCRIVLANE_NUM_FMT_NAME
};

}  // namespace

std::string_view num_fmt_name(NumFmt f) { return kNames[static_cast<std::size_t>(f)]; }

std::optional<NumFmt> parse_num_fmt(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<NumFmt>(i);
  return std::nullopt;
}

}  // namespace scrivlane_doc
