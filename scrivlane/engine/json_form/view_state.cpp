#include "scrivlane/engine/json_form/view_state.h"

#include <algorithm>
#include <cstring>

#include "scrivlane/engine/json_form/document_json.h"

namespace json {

using scrivlane_engine::json_form::DrawState;
using scrivlane_engine::json_form::MeasureUnit;
using scrivlane_engine::json_form::Numeral;
using scrivlane_engine::json_form::OutlineViewState;
using scrivlane_engine::json_form::ViewMode;
using scrivlane_engine::json_form::ViewState;

template <>
const Enum<ViewMode>& describe() {
  static const auto e = Enum<ViewMode>("ViewMode")
                            .value(ViewMode::Print, "print")
                            .value(ViewMode::Web, "web")
                            .value(ViewMode::Draft, "draft")
                            .value(ViewMode::Read, "read")
                            .value(ViewMode::Outline, "outline");
  return e;
}

template <>
const Enum<Numeral>& describe() {
  static const auto e = Enum<Numeral>("Numeral")
                            .value(Numeral::Arabic, "arabic")
                            .value(Numeral::Hindi, "hindi")
                            .value(Numeral::Context, "context")
                            .value(Numeral::System, "system");
  return e;
}

template <>
const Enum<MeasureUnit>& describe() {
  static const auto e = Enum<MeasureUnit>("MeasureUnit")
                            .value(MeasureUnit::Inches, "inches")
                            .value(MeasureUnit::Centimeters, "centimeters")
                            .value(MeasureUnit::Millimeters, "millimeters")
                            .value(MeasureUnit::Points, "points")
                            .value(MeasureUnit::Picas, "picas");
  return e;
}

template <>
const Record<OutlineViewState>& describe() {
  static const auto r = Record<OutlineViewState>("OutlineViewState")
                            .required("collapsed", &OutlineViewState::collapsed)
                            .required("showLevel", &OutlineViewState::showLevel)
                            .required("firstLineOnly", &OutlineViewState::firstLineOnly)
                            .required("hideFormatting", &OutlineViewState::hideFormatting);
  return r;
}

template <>
const Record<DrawState>& describe() {
  static const auto r = Record<DrawState>("DrawState")
                            .required("mode", &DrawState::mode)
                            .required("pen", &DrawState::pen)
                            .required("pencil", &DrawState::pencil)
                            .required("highlighter", &DrawState::highlighter)
                            .required("pens", &DrawState::pens)
                            .required("inkToShape", &DrawState::inkToShape);
  return r;
}

template <>
const Record<ViewState>& describe() {
  static const auto r = Record<ViewState>("ViewState")
                            .required("zoom", &ViewState::zoom)
                            .required("mode", &ViewState::mode)
                            .required("readMode", &ViewState::readMode)
                            .required("focusMode", &ViewState::focusMode)
                            .required("fullScreenView", &ViewState::fullScreenView)
                            .required("marks", &ViewState::marks)
                            .required("ruler", &ViewState::ruler)
                            .required("gridlines", &ViewState::gridlines)
                            .required("tableGridlines", &ViewState::tableGridlines)
                            .required("navPane", &ViewState::navPane)
                            .required("stylesPane", &ViewState::stylesPane)
                            .required("styleInspector", &ViewState::styleInspector)
                            .required("commentsPane", &ViewState::commentsPane)
                            .required("clipboardPane", &ViewState::clipboardPane)
                            .required("smartArtPane", &ViewState::smartArtPane)
                            .required("accessibilityPane", &ViewState::accessibilityPane)
                            .required("altTextPane", &ViewState::altTextPane)
                            .required("formatShapePane", &ViewState::formatShapePane)
                            .required("multiPage", &ViewState::multiPage)
                            .required("singleColumn", &ViewState::singleColumn)
                            .required("fit", &ViewState::fit)
                            .required("darkMode", &ViewState::darkMode)
                            .required("showMarkup", &ViewState::showMarkup)
                            .required("trackChangesPane", &ViewState::trackChangesPane)
                            .required("proofing", &ViewState::proofing)
                            .required("numeral", &ViewState::numeral)
                            .required("hideInk", &ViewState::hideInk)
                            .required("draw", &ViewState::draw)
                            .required("fieldCodes", &ViewState::fieldCodes)
                            .required("hideWhiteSpace", &ViewState::hideWhiteSpace)
                            .required("outline", &ViewState::outline)
                            .required("designMode", &ViewState::designMode)
                            .required("fullScreen", &ViewState::fullScreen);
  return r;
}

}  // namespace json

namespace scrivlane_engine::json_form {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) {
  return (x << b) | (x >> (64 - b));
}

struct SipState {
  std::uint64_t v0 = 0x736f6d6570736575ULL, v1 = 0x646f72616e646f6dULL, v2 = 0x6c7967656e657261ULL,
                v3 = 0x7465646279746573ULL;
  void round() {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void compress(std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

// SipHash-1-3 with both keys zero: one compression round per word, three finalisation rounds.
std::uint64_t siphash13(std::string_view bytes) {
  SipState s;
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t m = 0;
    for (int k = 7; k >= 0; --k)
      m = (m << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
    s.compress(m);
  }
  std::uint64_t last = static_cast<std::uint64_t>(bytes.size() & 0xFF) << 56;
  for (std::size_t i = whole; i < bytes.size(); ++i)
    last |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i - whole));
  s.compress(last);
  s.v2 ^= 0xFF;
  for (int i = 0; i < 3; ++i)
    s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

std::uint64_t heading_hash(std::string_view text) {
  std::string bytes(text);
  bytes += '\xFF';
  return siphash13(bytes);
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> collapsed_headings(const scrivlane_doc::BlockList& body,
                                                                        std::vector<std::uint64_t> blocks) {
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (const std::uint64_t i : blocks)
    if (i < body.size())
      if (const auto* p = body[i]->para())
        out.emplace_back(i, heading_hash(p->text));
  return out;
}

json::Value view_state_value(const ViewState& state) {
  return to_value(state);
}

json::Value outline_value(const OutlineViewState& state) {
  return to_value(state);
}

json::Value measure_unit_value(MeasureUnit unit) {
  return to_value(unit);
}

}  // namespace scrivlane_engine::json_form
