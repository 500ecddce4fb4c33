#pragma once
// Readers of command arguments with fixed failure texts, and the small helpers that several
// command modules share.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

// The count inside the braces of a search pattern ({2,5}): none for an empty text.
CmdResult<std::optional<std::uint32_t>> read_repeat_count(std::string_view text, std::string_view shown);
// At most 64 stops, positions within ±1584 points; none when the key is absent.
CmdResult<std::optional<std::vector<scrivlane_doc::TabStop>>> read_tab_stops(const json::Value& args,
                                                                             std::string_view key);
// A colour, or the keyword (presence byte 0); the default when the member is absent or no string.
using ColourValue = std::array<std::uint8_t, 4>;
CmdResult<ColourValue> read_colour_or_keyword(const json::Value& args,
                                              std::string_view key,
                                              std::string_view keyword,
                                              ColourValue fallback);

std::optional<std::string> arg_opt_str(const json::Value& args, std::string_view key);
CmdResult<std::string> arg_str(const json::Value& args, std::string_view key);
CmdResult<std::int64_t> arg_by(const json::Value& args);
CmdResult<std::pair<std::string, std::string>> arg_command_and_key(const json::Value& args);

// Character-property edits handed to the range formatting routines.
void set_superscript(scrivlane_doc::CharProps& p);
void set_hyperlink(scrivlane_doc::CharProps& p, const std::string& target);
void set_bold_or_italic(scrivlane_doc::CharProps& p, bool bold);
void set_ins_mark(scrivlane_doc::CharProps& p, std::uint32_t revision);
void set_lang_and_proofing(scrivlane_doc::CharProps& p,
                           const std::optional<std::string>& lang,
                           std::optional<bool> no_proof);

scrivlane_doc::Pos with_off(const scrivlane_doc::Pos& pos, std::uint64_t off);
// The properties of the character that starts at the position, or the mark's past the end.
scrivlane_doc::CharProps char_props_at(const scrivlane_doc::Document& doc, const scrivlane_doc::Pos& pos);
// The same without the placeholder character style.
scrivlane_doc::CharProps typing_props_at(const scrivlane_doc::StyleSheet& styles,
                                         const scrivlane_doc::Paragraph& p,
                                         std::uint64_t off);
scrivlane_doc::CharProps drop_placeholder_style(scrivlane_doc::CharProps props,
                                                const scrivlane_doc::StyleSheet& styles);

std::string char_text(char32_t c);
bool is_letter_word(std::string_view text);
std::optional<std::string> meaningful_text(std::string_view text, std::uint64_t start, std::uint64_t end);
std::optional<std::string> match_merge_column(const std::vector<std::string>& columns,
                                              const std::vector<std::string>& synonyms);
template <class Target>
std::optional<Target> find_target_by_prefix(std::vector<Target> targets, std::string_view prefix) {
  for (Target& t : targets)
    if (std::string_view(t.name).starts_with(prefix))
      return std::move(t);
  return std::nullopt;
}
void note_control_id(std::set<std::uint64_t>& ids, std::optional<std::uint64_t> id);
CmdError date_format_error();

}  // namespace scrivlane_engine
