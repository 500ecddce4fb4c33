#pragma once
// The steps that the formatting and paragraph commands hand to their loops over the selected runs
// and paragraphs, with the small conversions those commands share. Each step changes only the
// properties named for it and cannot fail.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine::json_form {

// Character steps.
void set_size(scrivlane_doc::CharProps& run, float size);  // "size" and "sizeCs" alike
void set_font(scrivlane_doc::CharProps& run,
              const std::optional<std::string>& name,
              const std::optional<std::string>& east_asia);
void set_underline_color(scrivlane_doc::CharProps& run,
                         const scrivlane_doc::DocColor& color);  // automatic unsets
void clear_formatting(scrivlane_doc::CharProps& run);            // keeps link, symbol font and revision marks
void reset_char(scrivlane_doc::CharProps& run);                  // the same, keeping the character style too
void set_link(scrivlane_doc::CharProps& run, const std::string& target);
void remove_link(scrivlane_doc::CharProps& run);

// Paragraph steps.
void clear_formatting(scrivlane_doc::ParaProps& p);
void horizontal_line(scrivlane_doc::ParaProps& p);
enum class DropCapPosition : std::uint8_t { None, Dropped, Margin };
void drop_cap(scrivlane_doc::ParaProps& p,
              DropCapPosition position,
              std::optional<double> lines,
              std::optional<float> distance,
              std::optional<std::string_view> font);
void hanging_indent(scrivlane_doc::ParaProps& p);
void remove_hanging(scrivlane_doc::ParaProps& p);
void set_indents(scrivlane_doc::ParaProps& p,
                 std::optional<float> left,
                 std::optional<float> right,
                 std::optional<float> first);
void set_spacing(scrivlane_doc::ParaProps& p,
                 std::optional<float> before,
                 std::optional<float> after,
                 std::optional<bool> before_auto,
                 std::optional<bool> after_auto);
// Toggles: 0 when the caret paragraph has space there, else 12 before or 8 after.
void add_space_before(scrivlane_doc::ParaProps& p, bool has_space, bool automatic);
void remove_space_after(scrivlane_doc::ParaProps& p, bool has_space, bool automatic);
void reset_paragraph(scrivlane_doc::ParaProps& p);
void set_list_level(scrivlane_doc::ParaProps& p, std::uint8_t level);
void set_shading(scrivlane_doc::ParaProps& p, std::optional<scrivlane_doc::Rgb> color);
void set_outline_level(scrivlane_doc::ParaProps& p, std::optional<std::uint8_t> level);
// Whether the paragraph's current list level looks as the asked kind would make it.
bool list_level_matches_kind(const scrivlane_doc::Level& current,
                             std::uint8_t level,
                             scrivlane_doc::ListKind kind,
                             bool compare_text);

// A colour as "format.state" reports it: "auto" when automatic or unset, else "RRGGBB".
std::string colour_report(const std::optional<scrivlane_doc::DocColor>& color);
std::string colour_report(const std::optional<scrivlane_doc::Rgb>& color);
// The "color" argument of the colour commands: a string, "auto"/"automatic" in any case, or six
// hexadecimal digits with or without "#". The failure is the command's invalid-argument text.
std::expected<scrivlane_doc::DocColor, std::string> parse_colour_argument(const json::Value* value);
// One character lower-cased for "format.changeCase": a capital sigma ending a word becomes a final
// sigma; Turkic rules where the run's language asks for them.
std::string lower_char(std::string_view text, std::size_t off, char32_t c, bool turkic);

}  // namespace scrivlane_engine::json_form
