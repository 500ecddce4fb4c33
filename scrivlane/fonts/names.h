#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Small text and file routines of the font database: name comparison, style keys, safe file
// names, and byte-range reads of font files.
namespace scrivlane_fonts::fontdb {

// Names are compared whole after folding the ASCII letters A to Z; nothing else is folded.
bool ascii_eq(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view text);
bool contains(std::string_view text, std::string_view part);
// Removes Unicode white space at both ends (or at the end only).
std::string_view trim_unicode(std::string_view text);
std::string_view trim_unicode_end(std::string_view text);

// The first `count` characters of a UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t count);

// Letters and digits of a style name in Unicode lower case, appended to `out`.
void style_key(std::string_view input, std::string& out);
std::string style_key(std::string_view input);

// The first `limit` characters with everything but letters, digits, space, "-" and "_" made "_".
void sanitize_file_name(std::string_view input, std::size_t limit, std::string& out);

// The family names of the first `count` of the given names, each run of equal names kept once.
std::vector<std::string> family_names_of(const std::vector<std::string>& families, std::size_t count);

// Reads exactly `length` bytes at `offset`; the end of the file before that is an error.
std::expected<std::string, std::error_code> read_at(std::FILE* file,
                                                    std::uint64_t offset,
                                                    std::size_t length);

}  // namespace scrivlane_fonts::fontdb
