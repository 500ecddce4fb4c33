#pragma once
// Patterns of find and replace: a user's regular expression over UTF-8 text (PCRE2 with Unicode
// properties), and the capture groups of one match that a replacement text refers to.

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlane_engine::json_form {

class PatternMatch;

class Pattern {
 public:
  // "bad pattern: {}" with the engine's own message when the pattern does not compile.
  static std::expected<Pattern, std::string> compile(std::string_view pattern, bool ignore_case = false);
  // The leftmost match at or after `start` (a byte offset on a character boundary); look-arounds
  // see the text before `start`. None when nothing matches or the match gives up on its limits.
  std::optional<PatternMatch> find(std::string_view subject, std::size_t start = 0) const;
  // The number of the group of that name, compared exactly.
  std::optional<std::size_t> capture_group_index(std::string_view name) const;

 private:
  struct Code;
  explicit Pattern(std::shared_ptr<const Code> code) : code_(std::move(code)) {}
  std::shared_ptr<const Code> code_;
};

// Refers to the searched text, which must outlive it.
class PatternMatch {
 public:
  std::size_t start() const { return spans_[0].first; }
  std::size_t end() const { return spans_[0].second; }
  // A copy of what the group matched; none when there is no such group or it took no part.
  // Group 0 is the whole match.
  std::optional<std::string> capture_group_text(std::size_t group) const;
  std::optional<std::size_t> capture_group_index(std::string_view name) const;

 private:
  friend class Pattern;
  PatternMatch(const Pattern& pattern, std::string_view subject) : pattern_(pattern), subject_(subject) {}
  Pattern pattern_;
  std::string_view subject_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // npos pairs for groups left out
};

}  // namespace scrivlane_engine::json_form
