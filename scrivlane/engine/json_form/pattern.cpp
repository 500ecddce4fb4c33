#include "scrivlane/engine/json_form/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

namespace scrivlane_engine::json_form {
namespace {

// Bounds a hostile pattern's backtracking; a match that reaches them counts as no match.
constexpr std::uint32_t kMatchLimit = 10'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr std::size_t kMaxPatternChars = 1'024;

std::string error_text(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
    return fmt::format("error {}", code);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

struct Pattern::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

std::expected<Pattern, std::string> Pattern::compile(std::string_view pattern, bool ignore_case) {
  std::size_t chars = 0;
  for (const char c : pattern)
    chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (chars > kMaxPatternChars)
    return std::unexpected(fmt::format("bad pattern: longer than {} characters", kMaxPatternChars));
  int error = 0;
  PCRE2_SIZE offset = 0;
  std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
  if (ignore_case)
    options |= PCRE2_CASELESS;
  auto code = std::make_shared<Code>();
  code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                             &offset, nullptr);
  if (!code->code)
    return std::unexpected(fmt::format("bad pattern: {} at offset {}", error_text(error), offset));
  return Pattern(std::move(code));
}

std::optional<PatternMatch> Pattern::find(std::string_view subject, std::size_t start) const {
  if (start > subject.size())
    return std::nullopt;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
  std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
      pcre2_match_context_create(nullptr), &pcre2_match_context_free);
  if (!data || !context)
    return std::nullopt;
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_depth_limit(context.get(), kDepthLimit);
  // Invalid UTF-8 in the subject is refused by PCRE2 with an error: no match.
  const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                             0, data.get(), context.get());
  if (rc < 0)
    return std::nullopt;
  PatternMatch match(*this, subject);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  const std::uint32_t pairs = pcre2_get_ovector_count(data.get());
  std::uint32_t groups = 0;
  pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &groups);
  for (std::uint32_t i = 0; i <= groups; ++i) {
    // Groups past the highest one that took part are never set by the match.
    if (i < pairs && i < static_cast<std::uint32_t>(rc) && ovector[2 * i] != PCRE2_UNSET)
      match.spans_.emplace_back(ovector[2 * i], ovector[2 * i + 1]);
    else
      match.spans_.emplace_back(std::string::npos, std::string::npos);
  }
  return match;
}

std::optional<std::size_t> Pattern::capture_group_index(std::string_view name) const {
  std::uint32_t count = 0, entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMETABLE, &table);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each entry: the group number in two bytes, then the name ending in a zero byte.
    const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
    const std::string_view entry_name(reinterpret_cast<const char*>(entry + 2));
    if (entry_name == name)
      return static_cast<std::size_t>(entry[0] << 8 | entry[1]);
  }
  return std::nullopt;
}

std::optional<std::string> PatternMatch::capture_group_text(std::size_t group) const {
  if (group >= spans_.size() || spans_[group].first == std::string::npos)
    return std::nullopt;
  return std::string(subject_.substr(spans_[group].first, spans_[group].second - spans_[group].first));
}

std::optional<std::size_t> PatternMatch::capture_group_index(std::string_view name) const {
  return pattern_.capture_group_index(name);
}

}  // namespace scrivlane_engine::json_form
