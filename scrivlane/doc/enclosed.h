#pragma once
// Enclosed characters: one full-width or up to two half-width characters drawn inside a shape,
// kept in the document as an EQ field "eq \o\ac(shape,text)".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_doc {

enum class EnclosureShape : std::uint8_t { Circle, Square, Triangle, Diamond };
enum class EnclosureStyle : std::uint8_t { Shrink, Enlarge };

struct EnclosedChars {
  std::string text;
  EnclosureStyle style = EnclosureStyle::Shrink;
  EnclosureShape shape = EnclosureShape::Circle;
  bool operator==(const EnclosedChars&) const = default;
};

// The shape a field instruction's shape character stands for (trimmed; exactly one character).
std::optional<EnclosureShape> enclosure_shape_from_char(std::string_view text);
// "circle", "square", "triangle" or "diamond", trimmed, in any ASCII case.
std::optional<EnclosureShape> enclosure_shape_from_name(std::string_view text);
// "shrink" or "enlarge", trimmed, in any ASCII case.
std::optional<EnclosureStyle> enclosure_style_from_name(std::string_view text);
// The character written for the shape.
std::string_view enclosure_shape_char(EnclosureShape shape);

// Whether the text may be enclosed: one printable character, or two that are not full-width.
bool can_enclose_text(std::string_view text);
// The instruction without the style switch.
std::string enclosed_char_eq_code(const EnclosedChars& chars);
// The full instruction ("\* enlarge" added for the enlarge style).
std::string enclosed_char_field_code(const EnclosedChars& chars);

}  // namespace scrivlane_doc
