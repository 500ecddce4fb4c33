#pragma once
// The editing session's view state in the JSON form the view commands answer with (a value only:
// the state is not part of a document), the outline view's state in it, and the measurement units
// of the options commands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/json/json.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine::json_form {

struct OutlineViewState {
  // (block index in the main text, heading hash), ascending by block index.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> collapsed;
  std::uint8_t showLevel = 0;  // 0 all levels; 1..9 that level and above
  bool firstLineOnly = false;
  bool hideFormatting = false;
  bool operator==(const OutlineViewState&) const = default;
};

// Ties a collapsed heading to its text: SipHash-1-3 (keys zero) of the text's bytes and 0xFF.
std::uint64_t heading_hash(std::string_view text);
// The collapsed pairs of the given block indices, ascending; indices without a paragraph are skipped.
std::vector<std::pair<std::uint64_t, std::uint64_t>> collapsed_headings(const scrivlane_doc::BlockList& body,
                                                                        std::vector<std::uint64_t> blocks);

// The drawing tools' state. Its tools are held as the values the drawing commands give them until
// those commands keep their own records.
struct DrawState {
  std::string mode = "none";
  json::Value pen, pencil, highlighter;
  std::vector<json::Value> pens;
  bool inkToShape = false;
};

enum class ViewMode : std::uint8_t { Print, Web, Draft, Read, Outline };
enum class Numeral : std::uint8_t { Arabic, Hindi, Context, System };
enum class MeasureUnit : std::uint8_t { Inches, Centimeters, Millimeters, Points, Picas };

struct ViewState {
  float zoom = 100;
  ViewMode mode = ViewMode::Print;
  bool readMode = false, focusMode = false, fullScreenView = false, marks = false, ruler = false,
       gridlines = false, tableGridlines = true, navPane = false, stylesPane = false, styleInspector = false,
       commentsPane = false, clipboardPane = false, smartArtPane = false, accessibilityPane = false,
       altTextPane = false, formatShapePane = false, multiPage = false, singleColumn = false;
  std::string fit = "none";
  bool darkMode = false, showMarkup = true, trackChangesPane = false, proofing = true;
  Numeral numeral = Numeral::Arabic;
  bool hideInk = false;
  DrawState draw;
  bool fieldCodes = false, hideWhiteSpace = false;
  OutlineViewState outline;
  bool designMode = false, fullScreen = false;
};

json::Value view_state_value(const ViewState& state);
json::Value outline_value(const OutlineViewState& state);
json::Value measure_unit_value(MeasureUnit unit);

}  // namespace scrivlane_engine::json_form
