#include "core/client/json_text.h"

#include <cctype>
#include <optional>

#include "lib/json/codec.h"
#include "lib/json/reader.h"
#include "lib/json/writer.h"

namespace core_client {

std::expected<json::Value, json::Error> parse_value(std::string_view text) {
  json::Reader reader(text);
  json::Value value;
  if (!reader.read_value(value) || !reader.finish())
    return std::unexpected(reader.take_error());
  return value;
}

std::string to_text(const json::Value& value) {
  json::Writer writer;
  writer.value(value);
  return writer.take();
}

std::optional<std::int64_t> parse_rfc3339(std::string_view s) {
  auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
    if (at + count > s.size())
      return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i])))
        return std::nullopt;
      value = value * 10 + (s[i] - '0');
    }
    return value;
  };
  auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  auto hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
  if (!year || !month || !day || !hour || !minute || !second || s[4] != '-' || s[7] != '-' ||
      (s[10] != 'T' && s[10] != 't') || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  if (*month < 1 || *month > 12 || *day < 1 || *day > kDays[*month - 1] ||
      (*month == 2 && *day == 29 && !leap) || *hour > 23 || *minute > 59 || *second > 60)
    return std::nullopt;
  std::size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    ++at;
    const std::size_t start = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])))
      ++at;
    if (at == start)
      return std::nullopt;
  }
  std::int64_t offset = 0;
  if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) {
    ++at;
  } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    auto oh = digits(at + 1, 2), om = digits(at + 4, 2);
    if (!oh || !om || at + 3 >= s.size() || s[at + 3] != ':' || *oh > 23 || *om > 59)
      return std::nullopt;
    offset = (s[at] == '+' ? 1 : -1) * (*oh * 3600 + *om * 60);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != s.size())
    return std::nullopt;
  // Days from 1970-01-01 of a civil date (proleptic Gregorian).
  const int y = *year - (*month <= 2);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (*month + (*month > 2 ? -3 : 9)) + 2) / 5 + *day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return days * 86400 + *hour * 3600 + *minute * 60 + std::min(*second, 59) - offset;
}

std::optional<std::string> text_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  const std::string* text = member ? member->as_string() : nullptr;
  if (!text || text->empty())
    return std::nullopt;
  return *text;
}

}  // namespace core_client
