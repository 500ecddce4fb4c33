#include "scrivlane/engine/args.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

#include "lib/json/json.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace {

std::unexpected<CmdError> fail(std::string text) {
  return std::unexpected(CmdError::message(std::move(text)));
}

// The reader of the JSON form of tab stops: a list of {pos, align, leader}.
std::expected<std::vector<scrivlane_doc::TabStop>, std::string> tab_stops_from(const json::Value& v) {
  static constexpr std::pair<std::string_view, scrivlane_doc::TabAlign> kAligns[] = {
      {"left", scrivlane_doc::TabAlign::Left},   {"center", scrivlane_doc::TabAlign::Center},
      {"right", scrivlane_doc::TabAlign::Right}, {"decimal", scrivlane_doc::TabAlign::Decimal},
      {"bar", scrivlane_doc::TabAlign::Bar},     {"clear", scrivlane_doc::TabAlign::Clear}};
  static constexpr std::pair<std::string_view, scrivlane_doc::TabLeader> kLeaders[] = {
      {"none", scrivlane_doc::TabLeader::None},
      {"dot", scrivlane_doc::TabLeader::Dot},
      {"hyphen", scrivlane_doc::TabLeader::Hyphen},
      {"underscore", scrivlane_doc::TabLeader::Underscore},
      {"middleDot", scrivlane_doc::TabLeader::MiddleDot}};
  const json::Value::Array* list = v.as_array();
  if (!list)
    return std::unexpected("expected a list of tab stops");
  std::vector<scrivlane_doc::TabStop> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json::Value& item = (*list)[i];
    const json::Value* pos = item.find("pos");
    if (!item.is_object() || !pos || !pos->is_number())
      return std::unexpected(fmt::format("tab stop {} needs a number `pos`", i + 1));
    scrivlane_doc::TabStop stop;
    stop.pos = static_cast<float>(*pos->as_f64());
    auto pick = [&](const char* key, const auto& table, auto& field) -> std::expected<void, std::string> {
      const json::Value* member = item.find(key);
      if (!member || member->is_null())
        return {};
      const std::string* name = member->as_string();
      for (const auto& [text, value] : table)
        if (name && *name == text) {
          field = value;
          return {};
        }
      return std::unexpected(
          fmt::format("tab stop {}: unknown {} `{}`", i + 1, key, name ? *name : json::write(*member)));
    };
    if (auto ok = pick("align", kAligns, stop.align); !ok)
      return std::unexpected(ok.error());
    if (auto ok = pick("leader", kLeaders, stop.leader); !ok)
      return std::unexpected(ok.error());
    out.push_back(stop);
  }
  return out;
}

bool is_letter(char32_t c) {
  return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xAA && text::is_alphabetic(c));
}

}  // namespace

CmdResult<std::optional<std::uint32_t>> read_repeat_count(std::string_view raw, std::string_view shown) {
  const std::string_view t = text::trim(raw);
  if (t.empty())
    return std::nullopt;
  const std::string invalid = fmt::format("{{{}}} is not a valid count", shown);
  std::string_view digits = t;
  if (digits == "+" || digits == "-")
    return fail(invalid);
  if (digits.starts_with('+'))
    digits.remove_prefix(1);
  std::uint64_t n = 0;
  if (digits.empty())
    return fail(invalid);
  for (char c : digits) {
    if (c < '0' || c > '9')
      return fail(invalid);
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (n > std::numeric_limits<std::uint32_t>::max())
      return fail(invalid);
  }
  if (n > 1000)
    return fail("counts go up to 1000");
  return static_cast<std::uint32_t>(n);
}

CmdResult<std::optional<std::vector<scrivlane_doc::TabStop>>> read_tab_stops(const json::Value& args,
                                                                             std::string_view key) {
  const json::Value* v = args.find(key);
  if (!v)
    return std::nullopt;
  auto stops = tab_stops_from(*v);
  if (!stops)
    return fail(fmt::format("`{}`: {}", key, stops.error()));
  if (stops->size() > 64)
    return fail("at most 64 tab stops");
  for (const scrivlane_doc::TabStop& s : *stops)
    if (!std::isfinite(s.pos) || s.pos < -1584 || s.pos > 1584)
      return fail("tab positions are points within ±1584");
  return std::move(*stops);
}

CmdResult<ColourValue> read_colour_or_keyword(const json::Value& args,
                                              std::string_view key,
                                              std::string_view keyword,
                                              ColourValue fallback) {
  const json::Value* v = args.find(key);
  const std::string* s = v ? v->as_string() : nullptr;
  if (!s)
    return fallback;
  if (*s == keyword)
    return ColourValue{0, 0, 0, 0};
  if (auto rgb = scrivlane_doc::parse_hex_colour(*s))
    return ColourValue{1, rgb->r, rgb->g, rgb->b};
  return fail(fmt::format("`{}`: \"{}\" or RRGGBB", key, keyword));
}

std::optional<std::string> arg_opt_str(const json::Value& args, std::string_view key) {
  const json::Value* v = args.find(key);
  if (!v || !v->as_string())
    return std::nullopt;
  return *v->as_string();
}

CmdResult<std::string> arg_str(const json::Value& args, std::string_view key) {
  if (auto s = arg_opt_str(args, key))
    return std::move(*s);
  return fail(fmt::format("`{}` (string) is required", key));
}

CmdResult<std::int64_t> arg_by(const json::Value& args) {
  const json::Value* v = args.find("by");
  if (v && v->is_integer())
    if (auto n = v->as_i64())
      return *n;
  return fail("`by` (integer, e.g. -1 or 1) is required");
}

CmdResult<std::pair<std::string, std::string>> arg_command_and_key(const json::Value& args) {
  auto command = arg_str(args, "command");
  if (!command)
    return std::unexpected(command.error());
  auto key = arg_str(args, "key");
  if (!key)
    return std::unexpected(key.error());
  return std::pair{std::move(*command), std::move(*key)};
}

void set_superscript(scrivlane_doc::CharProps& p) {
  p.vertAlign = scrivlane_doc::VertAlign::Superscript;
}
void set_hyperlink(scrivlane_doc::CharProps& p, const std::string& target) {
  p.link = target;
  p.style = "Hyperlink";
}
void set_bold_or_italic(scrivlane_doc::CharProps& p, bool bold) {
  if (bold) {
    p.bold = true;
    p.boldCs = true;
  } else {
    p.italic = true;
    p.italicCs = true;
  }
}
void set_ins_mark(scrivlane_doc::CharProps& p, std::uint32_t revision) {
  p.ins = revision;
}
void set_lang_and_proofing(scrivlane_doc::CharProps& p,
                           const std::optional<std::string>& lang,
                           std::optional<bool> no_proof) {
  if (lang)
    p.lang = lang;
  if (no_proof)
    p.noProof = no_proof;
}

scrivlane_doc::Pos with_off(const scrivlane_doc::Pos& pos, std::uint64_t off) {
  scrivlane_doc::Pos out = pos;
  out.off = off;
  return out;
}

namespace {
const scrivlane_doc::CharProps& props_starting_at(const scrivlane_doc::Paragraph& p, std::uint64_t off) {
  std::uint64_t total = 0;
  for (const scrivlane_doc::Run& run : p.runs) {
    total += run.len;
    if (total > off)
      return run.props;
  }
  return p.mark;
}
}  // namespace

scrivlane_doc::CharProps char_props_at(const scrivlane_doc::Document& doc, const scrivlane_doc::Pos& pos) {
  const scrivlane_doc::Paragraph* p = doc.paragraph_at(pos.story, pos.path);
  if (!p)
    return {};
  return props_starting_at(*p, pos.off);
}

scrivlane_doc::CharProps drop_placeholder_style(scrivlane_doc::CharProps props,
                                                const scrivlane_doc::StyleSheet& styles) {
  if (!props.style)
    return props;
  if (*props.style == "PlaceholderText") {
    props.style.reset();
    return props;
  }
  for (const scrivlane_doc::Style& s : styles.styles)
    if (s.kind == scrivlane_doc::StyleKind::Character && text::ascii_iequals(s.name, "Placeholder Text") &&
        s.id == *props.style) {
      props.style.reset();
      break;
    }
  return props;
}

scrivlane_doc::CharProps typing_props_at(const scrivlane_doc::StyleSheet& styles,
                                         const scrivlane_doc::Paragraph& p,
                                         std::uint64_t off) {
  return drop_placeholder_style(props_starting_at(p, off), styles);
}

std::string char_text(char32_t c) {
  std::string out;
  text::append_utf8(out, c);
  return out;
}

bool is_letter_word(std::string_view t) {
  const std::u32string cps = text::decode(t);
  return cps.size() >= 2 && std::all_of(cps.begin(), cps.end(), is_letter);
}

std::optional<std::string> meaningful_text(std::string_view t, std::uint64_t start, std::uint64_t end) {
  auto boundary = [&](std::uint64_t at) {
    return at <= t.size() && (at == t.size() || (static_cast<unsigned char>(t[at]) & 0xC0) != 0x80);
  };
  std::string_view piece;
  if (start <= end && boundary(start) && boundary(end))
    piece = t.substr(start, end - start);
  std::u32string kept;
  for (char32_t c : text::decode(piece))
    if (c != 0xFFFC)
      kept.push_back(c);
  const std::string out(text::trim(text::encode(kept)));
  for (char32_t c : text::decode(out))
    if ((c < 0x80 && std::isalnum(static_cast<int>(c))) || (c >= 0xAA && text::is_alphabetic(c)) ||
        (c >= 0xB2 && text::is_numeric(c)))
      return out;
  return std::nullopt;
}

std::optional<std::string> match_merge_column(const std::vector<std::string>& columns,
                                              const std::vector<std::string>& synonyms) {
  for (const std::string& column : columns) {
    std::string squeezed;
    for (char c : column)
      if (c != ' ' && c != '_')
        squeezed.push_back(c);
    for (const std::string& synonym : synonyms)
      if (text::ascii_iequals(squeezed, synonym))
        return column;
  }
  return std::nullopt;
}

void note_control_id(std::set<std::uint64_t>& ids, std::optional<std::uint64_t> id) {
  if (id)
    ids.insert(*id);
}

CmdError date_format_error() {
  return CmdError::message("date: YYYY-MM-DD");
}

}  // namespace scrivlane_engine
