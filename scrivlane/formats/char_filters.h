#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Character filters the document formats clean text with: each builds a new text from the
// characters of its input that pass one fixed test. Control characters are those of the general
// category Cc (U+0000-U+001F, U+007F-U+009F). U+FFFC marks inline objects in engine paragraphs.
namespace scrivlane_formats {

// The ASCII digits up to the first other character (the day field of a spreadsheet date).
std::string leading_digits(std::string_view text);
// The first character in its full upper-case mapping, the rest unchanged.
std::string capitalize_first(std::string_view text);
// Tab and every non-control character (a line of a LaTeX verbatim block).
std::string verbatim_line_text(std::string_view text);
// Tab, line feed, form feed and every non-control character (the plain-text reader).
std::string plain_text_chars(std::string_view text);
// Tab, line feed, form feed, shift-out and every non-control character, never U+FFFC.
std::string run_text_chars(std::string_view text);
// Every character except U+FFFC.
std::string strip_object_chars(std::string_view text);
// Every non-control character; tabs and line breaks go too (the MathML reader's linear text).
std::string strip_control_chars(std::string_view text);
// Alphabetic characters, digits and numbers (Nd, Nl, No), "-", ".", ":" and "_" (Markdown anchors).
std::string anchor_id(std::string_view text);
// The ASCII letters from `index` up to the first other character (a LaTeX control word).
std::string control_word_at(std::span<const char32_t> chars, std::size_t index);
// ASCII letters and digits, ":" and "-", upper case made lower, up to the first other character.
std::string html_tag_name(std::string_view text);

}  // namespace scrivlane_formats
