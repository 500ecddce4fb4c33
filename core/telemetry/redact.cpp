#include "core/telemetry/redact.h"

#include <array>

namespace core_telemetry {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool equals_lower(std::string_view text, std::string_view word) {
  if (text.size() != word.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i])
      return false;
  }
  return true;
}

// The end of a run that starts at `from` and stops before any of `stops`.
std::size_t run_end(std::string_view text, std::size_t from, std::string_view stops) {
  std::size_t end = from;
  while (end < text.size() && stops.find(text[end]) == std::string_view::npos)
    ++end;
  return end;
}

constexpr std::string_view kBearerStops{"\t\n\f\r \"'", 7};
constexpr std::string_view kValueStops{"\t\n\f\r \"&',;", 10};

bool long_prefixed_token(std::string_view word) {
  const auto underscore = word.find('_');
  if (underscore == std::string_view::npos || underscore < 1 || underscore > 16)
    return false;
  for (std::size_t i = 0; i < underscore; ++i) {
    const char c = word[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return false;
  }
  return word.size() - underscore >= 41;
}

}  // namespace

bool is_sensitive_key(std::string_view name) {
  // "dpop" is the header that carries this client's signed proofs.
  static constexpr std::array<std::string_view, 8> kWords{"password", "secret", "token",      "authorization",
                                                          "cookie",   "key",    "passphrase", "dpop"};
  for (const auto word : kWords) {
    if (name.size() < word.size())
      continue;
    if (!equals_lower(name.substr(name.size() - word.size()), word))
      continue;
    if (name.size() == word.size())
      return true;
    const char before = name[name.size() - word.size() - 1];
    if (before == '_' || before == '.')
      return true;
  }
  return false;
}

std::optional<std::string> redact_changed(std::string_view text) {
  std::optional<std::string> out;
  std::size_t copied = 0;  // text before this is already in `out`
  auto replace = [&](std::size_t from, std::size_t to) {
    if (!out) {
      out.emplace();
      out->reserve(text.size());
    }
    out->append(text.substr(copied, from - copied));
    out->append(kRedacted);
    copied = to;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (!word_char(text[i]) || (i > 0 && word_char(text[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && word_char(text[end]))
      ++end;
    const std::string_view word = text.substr(i, end - i);
    const bool has_next = end < text.size();
    // The service's access tokens go as "DPoP {token}", so that scheme is hidden like Bearer.
    if (has_next && text[end] == ' ' && (equals_lower(word, "bearer") || equals_lower(word, "dpop"))) {
      const std::size_t value_end = run_end(text, end + 1, kBearerStops);
      if (value_end > end + 1) {
        replace(end + 1, value_end);
        i = value_end;
      } else {
        i = end;
      }
      continue;
    }
    if (has_next && text[end] == '=' && is_sensitive_key(word)) {
      const std::size_t value_end = run_end(text, end + 1, kValueStops);
      if (value_end > end + 1) {
        replace(end + 1, value_end);
        i = value_end;
      } else {
        i = end;
      }
      continue;
    }
    if (long_prefixed_token(word))
      replace(i, end);
    i = end;
  }
  if (out)
    out->append(text.substr(copied));
  return out;
}

std::string redact_text(std::string_view text) {
  if (auto changed = redact_changed(text))
    return std::move(*changed);
  return std::string(text);
}

json::Value redact_value(const json::Value& value) {
  if (const auto* text = value.as_string())
    return json::Value(redact_text(*text));
  if (const auto* array = value.as_array()) {
    json::Value::Array out;
    out.reserve(array->size());
    for (const auto& item : *array)
      out.push_back(redact_value(item));
    return json::Value(std::move(out));
  }
  if (const auto* object = value.as_object()) {
    json::Value::Object out;
    out.reserve(object->size());
    for (const auto& [key, member] : *object) {
      out.emplace_back(key, is_sensitive_key(key) ? json::Value(kRedacted) : redact_value(member));
    }
    return json::Value(std::move(out));
  }
  return value;
}

}  // namespace core_telemetry
