#include "lib/json/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "lib/json/scan.h"

namespace json {
namespace {

using detail::skip_plain;
using detail::utf8_length;

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// The byte a one-letter escape stands for, or 0 for `u` and letters that are no escape.
char simple_escape(char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return 0;
  }
}

}  // namespace

std::string Error::text() const {
  if (!has_position())
    return message_;
  return fmt::format("{} at line {} column {}", message_, line_, column_);
}

namespace {

// Shortest round-trip digits of `d` in its own precision. The writer switches to exponent form
// for very large and very small magnitudes; failure texts always write the digits out in place.
enum class Layout { Writer, Positional };

template <class F>
std::string format_shortest(F d, Layout layout) {
  if (d != d)
    return "NaN";
  if (d == std::numeric_limits<F>::infinity())
    return "inf";
  if (d == -std::numeric_limits<F>::infinity())
    return "-inf";
  std::string out;
  if (std::signbit(d)) {
    out.push_back('-');
    d = -d;
  }
  if (d == 0)
    return out + "0.0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // d[.ddd]e[+-]xx
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.')
      digits.push_back(c);
  int exp10 = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exp10);
  const int length = static_cast<int>(digits.size());
  const int kk = exp10 + 1;  // 10^(kk-1) <= d < 10^kk
  const int k = kk - length;
  const bool positional = layout == Layout::Positional;
  if (k >= 0 && (kk <= 16 || positional)) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && (kk <= 16 || positional)) {
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk <= 0 && (kk > -5 || positional)) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out += fmt::format("e{}", kk - 1);
  }
  return out;
}

}  // namespace

std::string format_double(double d) {
  return format_shortest(d, Layout::Writer);
}

std::string format_float(float f) {
  return format_shortest(f, Layout::Writer);
}

std::string describe_float(double d) {
  return fmt::format("floating point `{}`", format_shortest(d, Layout::Positional));
}

std::string describe_number(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Unsigned:
      return fmt::format("integer `{}`", n.u);
    case Number::Kind::Signed:
      return fmt::format("integer `{}`", n.i);
    case Number::Kind::Float:
      break;
  }
  return describe_float(n.f);
}

std::string describe_string(std::string_view s) {
  std::string out = "string \"";
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char c = *p;
    switch (c) {
      case '"':
        out += "\\\"";
        ++p;
        continue;
      case '\\':
        out += "\\\\";
        ++p;
        continue;
      case '\n':
        out += "\\n";
        ++p;
        continue;
      case '\r':
        out += "\\r";
        ++p;
        continue;
      case '\t':
        out += "\\t";
        ++p;
        continue;
      case '\0':
        out += "\\0";
        ++p;
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\u{{{:x}}}", c);
      ++p;
      continue;
    }
    std::size_t n = utf8_length(p, end);
    if (n == 0)
      n = 1;
    if (n == 2 && c == 0xC2 && p[1] < 0xA0) {  // C1 controls
      out += fmt::format("\\u{{{:x}}}", p[1]);
    } else {
      out.append(reinterpret_cast<const char*>(p), n);
    }
    p += n;
  }
  out.push_back('"');
  return out;
}

std::string describe_value(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      return "null";
    case Value::Type::Bool:
      return *v.as_bool() ? "boolean `true`" : "boolean `false`";
    case Value::Type::Int:
      return fmt::format("integer `{}`", *v.as_i64());
    case Value::Type::Uint:
      return fmt::format("integer `{}`", *v.as_u64());
    case Value::Type::Double:
      return describe_float(*v.as_f64());
    case Value::Type::String:
      return describe_string(*v.as_string());
    case Value::Type::Array:
      return "sequence";
    case Value::Type::Object:
      return "map";
  }
  return "value";
}

namespace {
// An empty view may carry a null pointer, on which even adding zero is undefined in C.
const char* nonnull(std::string_view text) {
  return text.data() ? text.data() : "";
}
}  // namespace

Reader::Reader(std::string_view text) : begin_(nonnull(text)), p_(begin_), end_(begin_ + text.size()) {}

bool Reader::fail_at(const char* at, std::string message) {
  std::size_t line = 1;
  std::size_t column = 0;
  for (const char* q = begin_; q < at; ++q) {
    if (*q == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  error_ = Error(std::move(message), line, column);
  return false;
}

bool Reader::fail(std::string message) {
  error_ = Error(std::move(message));
  return false;
}

bool Reader::fail_here(std::string message) {
  return fail_at(p_, std::move(message));
}

bool Reader::fail_at_next(std::string message) {
  return fail_at(std::min(p_ + 1, end_), std::move(message));
}

void Reader::fix_position() {
  if (!error_.has_position()) {
    std::string message = error_.message();
    fail_at(p_, std::move(message));
  }
}

bool Reader::parse_ident(const char* rest) {
  for (; *rest; ++rest) {
    if (p_ == end_)
      return fail_here("EOF while parsing a value");
    if (*p_++ != *rest)
      return fail_here("expected ident");
  }
  return true;
}

bool Reader::invalid_type(std::string_view expected) {
  std::string found;
  switch (peek()) {
    case 'n':
      ++p_;
      if (!parse_ident("ull"))
        return false;
      found = "null";
      break;
    case 't':
      ++p_;
      if (!parse_ident("rue"))
        return false;
      found = "boolean `true`";
      break;
    case 'f':
      ++p_;
      if (!parse_ident("alse"))
        return false;
      found = "boolean `false`";
      break;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      Number n;
      const bool positive = *p_ != '-';
      if (!positive)
        ++p_;
      if (!parse_number_body(n, positive))
        return false;
      found = describe_number(n);
      break;
    }
    case '"': {
      ++p_;
      if (!parse_string_body(scratch_))
        return false;
      found = describe_string(scratch_);
      break;
    }
    case '[':
      found = "sequence";
      break;
    case '{':
      found = "map";
      break;
    case -1:
      return fail_eof_value();
    default:
      return fail_at_next("expected value");
  }
  return fail_here(fmt::format("invalid type: {}, expected {}", found, expected));
}

bool Reader::decode_hex(std::uint16_t& out) {
  if (end_ - p_ < 4) {
    p_ = end_;
    return fail_here("EOF while parsing a string");
  }
  int v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hex_digit(*p_++);
    if (d < 0)
      return fail_here("invalid escape");
    v = v * 16 + d;
  }
  out = static_cast<std::uint16_t>(v);
  return true;
}

// After the backslash.
bool Reader::parse_escape(std::string& out) {
  if (p_ == end_)
    return fail_here("EOF while parsing a string");
  const char c = *p_++;
  if (const char plain = simple_escape(c)) {
    out.push_back(plain);
    return true;
  }
  if (c != 'u')
    return fail_here("invalid escape");
  std::uint16_t n1 = 0;
  if (!decode_hex(n1))
    return false;
  if (n1 >= 0xDC00 && n1 <= 0xDFFF)
    return fail_here("lone leading surrogate in hex escape");
  if (n1 < 0xD800 || n1 > 0xDBFF) {
    append_utf8(out, n1);
    return true;
  }
  if (p_ == end_)
    return fail_here("EOF while parsing a string");
  if (*p_ != '\\') {
    ++p_;
    return fail_here("unexpected end of hex escape");
  }
  ++p_;
  if (p_ == end_)
    return fail_here("EOF while parsing a string");
  if (*p_ != 'u') {
    ++p_;
    return fail_here("unexpected end of hex escape");
  }
  ++p_;
  std::uint16_t n2 = 0;
  if (!decode_hex(n2))
    return false;
  if (n2 < 0xDC00 || n2 > 0xDFFF)
    return fail_here("lone leading surrogate in hex escape");
  append_utf8(out, ((static_cast<std::uint32_t>(n1) - 0xD800) << 10 | (n2 - 0xDC00u)) + 0x10000);
  return true;
}

// After the opening quote: decodes into `out`, checking escapes and UTF-8.
bool Reader::parse_string_body(std::string& out) {
  out.clear();
  const char* start = p_;
  bool bad_utf8 = false;
  for (;;) {
    p_ = detail::skip_text(p_, end_);
    if (p_ == end_)
      return fail_here("EOF while parsing a string");
    const unsigned char c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      out.append(start, p_);
      ++p_;
      if (bad_utf8)
        return fail_here("invalid unicode code point");
      return true;
    }
    if (c == '\\') {
      out.append(start, p_);
      ++p_;
      if (!parse_escape(out))
        return false;
      start = p_;
      continue;
    }
    if (c < 0x20) {
      ++p_;
      return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    }
    // The first byte of no valid UTF-8 sequence: the string fails once it has ended.
    bad_utf8 = true;
    ++p_;
  }
}

// After the opening quote; the key points into the text when it has no escapes.
bool Reader::parse_key(std::string_view& key) {
  const char* start = p_;
  p_ = skip_plain<true>(p_, end_);
  if (p_ < end_ && *p_ == '"') {
    key = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }
  p_ = start;
  if (!parse_string_body(scratch_))
    return false;
  key = scratch_;
  return true;
}

bool Reader::read_string(std::string& out, std::string_view expected) {
  const int c = peek_ws();
  if (c == '"') {
    ++p_;
    return parse_string_body(out);
  }
  return invalid_type(expected);
}

bool Reader::read_bool_slow(bool& out) {
  switch (peek_ws()) {
    case 't':
      ++p_;
      out = true;
      return parse_ident("rue");
    case 'f':
      ++p_;
      out = false;
      return parse_ident("alse");
    default:
      return invalid_type("a boolean");
  }
}

bool Reader::take_null_slow(bool& was_null) {
  was_null = peek_ws() == 'n';
  if (!was_null)
    return true;
  ++p_;
  return parse_ident("ull");
}

bool Reader::parse_float(Number& out, const char* start, bool positive) {
  // `start` is the first digit; the cursor stands after the number.
  double v = 0;
  const auto res = std::from_chars(start, p_, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the decimal exponent of the first significant digit.
    bool nonzero = false;
    bool in_fraction = false;
    long integer_digits = 0;
    long fraction_zeros = 0;
    const char* q = start;
    for (; q < p_ && (is_digit(*q) || *q == '.'); ++q) {
      if (*q == '.') {
        in_fraction = true;
      } else if (!in_fraction) {
        if (nonzero || *q != '0') {
          nonzero = true;
          ++integer_digits;
        }
      } else if (!nonzero) {
        if (*q == '0') {
          ++fraction_zeros;
        } else {
          nonzero = true;
        }
      }
    }
    long exp10 = integer_digits > 0 ? integer_digits - 1 : -(fraction_zeros + 1);
    if (q < p_ && (*q == 'e' || *q == 'E')) {
      ++q;
      bool neg = false;
      if (*q == '+' || *q == '-')
        neg = *q++ == '-';
      long e = 0;
      for (; q < p_ && is_digit(*q); ++q)
        e = std::min(e * 10 + (*q - '0'), 100000000L);
      exp10 += neg ? -e : e;
    }
    if (nonzero && exp10 >= 0)
      return fail_here("number out of range");
    v = 0;
  } else if (res.ec != std::errc() || res.ptr != p_) {
    return fail_here("invalid number");
  }
  out.kind = Number::Kind::Float;
  out.f = positive ? v : -v;
  return true;
}

// At the first digit (after any minus sign).
bool Reader::parse_number_body(Number& out, bool positive) {
  const char* start = p_;
  if (p_ == end_)
    return fail_here("EOF while parsing a value");
  const char first = *p_++;
  std::uint64_t significand = 0;
  bool overflow = false;
  if (first == '0') {
    if (p_ < end_ && is_digit(*p_))
      return fail_at_next("invalid number");
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (p_ < end_ && is_digit(*p_)) {
      const auto digit = static_cast<std::uint64_t>(*p_ - '0');
      if (!overflow && significand > (UINT64_MAX - digit) / 10)
        overflow = true;
      if (!overflow)
        significand = significand * 10 + digit;
      ++p_;
    }
  } else {
    return fail_here("invalid number");
  }
  bool is_float = overflow;
  if (p_ < end_ && *p_ == '.') {
    ++p_;
    if (p_ == end_)
      return fail_at_next("EOF while parsing a value");
    if (!is_digit(*p_))
      return fail_at_next("invalid number");
    while (p_ < end_ && is_digit(*p_))
      ++p_;
    is_float = true;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
      ++p_;
    if (p_ == end_)
      return fail_here("EOF while parsing a value");
    if (!is_digit(*p_++))
      return fail_here("invalid number");
    while (p_ < end_ && is_digit(*p_))
      ++p_;
    is_float = true;
  }
  if (is_float)
    return parse_float(out, start, positive);
  if (positive) {
    out.kind = Number::Kind::Unsigned;
    out.u = significand;
  } else if (significand == 0) {
    // The buffered copies of the live events hold -0 as a float; every reading agrees with them.
    out.kind = Number::Kind::Float;
    out.f = -0.0;
  } else if (significand <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
    out.kind = Number::Kind::Signed;
    out.i = static_cast<std::int64_t>(0 - significand);
  } else {
    out.kind = Number::Kind::Float;
    out.f = -static_cast<double>(significand);
  }
  return true;
}

bool Reader::read_number(Number& out, std::string_view expected) {
  const int c = peek_ws();
  if (c == '-') {
    ++p_;
    return parse_number_body(out, false);
  }
  if (is_digit(c))
    return parse_number_body(out, true);
  return invalid_type(expected);
}

bool Reader::enter() {
  if (--depth_left_ == 0) {
    ++depth_left_;
    return fail_at_next("recursion limit exceeded");
  }
  return true;
}

// Before the next member or element: 0 at the closing bracket (not taken in), -1 on failure, else 1
// with the cursor on the item's first byte, past its comma.
int Reader::next_item(bool& first, char close, const char* eof, const char* separator) {
  int c = peek_ws();
  if (c == close)
    return 0;
  if (c < 0)
    return fail_at_next(eof) ? 1 : -1;
  if (first) {
    first = false;
    return 1;
  }
  if (c != ',')
    return fail_at_next(separator) ? 1 : -1;
  ++p_;
  c = peek_ws();
  if (c == close)
    return fail_at_next("trailing comma") ? 1 : -1;
  if (c < 0)
    return fail_eof_value() ? 1 : -1;
  return 1;
}

int Reader::next_key_quote(bool& first) {
  const int k = next_item(first, '}', "EOF while parsing an object", "expected `,` or `}`");
  if (k <= 0)
    return k;
  if (peek() != '"')
    return fail_at_next("key must be a string") ? 1 : -1;
  ++p_;
  return 1;
}

int Reader::next_key_slow(bool& first, std::string_view& key) {
  const int k = next_key_quote(first);
  if (k <= 0)
    return k;
  return parse_key(key) ? 1 : -1;
}

int Reader::next_element_slow(bool& first) {
  return next_item(first, ']', "EOF while parsing a list", "expected `,` or `]`");
}

bool Reader::colon_slow() {
  const int c = peek_ws();
  if (c == ':') {
    ++p_;
    return true;
  }
  if (c < 0)
    return fail_at_next("EOF while parsing an object");
  return fail_at_next("expected `:`");
}

bool Reader::finish_object(bool ok) {
  leave();
  if (ok) {
    ++p_;  // the `}` that ended the members
    return true;
  }
  if (!error_.has_position()) {
    if (peek_ws() == '}')
      ++p_;
    fix_position();
  }
  return false;
}

bool Reader::end_seq_strict() {
  const int c = peek_ws();
  if (c == ']') {
    ++p_;
    return true;
  }
  if (c == ',') {
    ++p_;
    if (peek_ws() == ']')
      return fail_at_next("trailing comma");
    return fail_at_next("trailing characters");
  }
  if (c < 0)
    return fail_at_next("EOF while parsing a list");
  return fail_at_next("trailing characters");
}

bool Reader::finish_array(bool ok) {
  leave();
  if (ok)
    return end_seq_strict();
  if (!error_.has_position()) {
    const int c = peek_ws();
    if (c == ']') {
      ++p_;
    } else if (c == ',') {
      ++p_;
      peek_ws();
    }
    fix_position();
  }
  return false;
}

bool Reader::finish() {
  if (peek_ws() >= 0)
    return fail_at_next("trailing characters");
  return true;
}

bool Reader::read_value(Value& out, bool keep_duplicates) {
  switch (peek_ws()) {
    case -1:
      return fail_eof_value();
    case 'n':
      ++p_;
      out = Value();
      return parse_ident("ull");
    case 't':
      ++p_;
      out = Value(true);
      return parse_ident("rue");
    case 'f':
      ++p_;
      out = Value(false);
      return parse_ident("alse");
    case '"': {
      ++p_;
      std::string s;
      if (!parse_string_body(s))
        return false;
      out = Value(std::move(s));
      return true;
    }
    case '[': {
      Value::Array items;
      if (!in_array(
              [&] { return elements([&] { return read_value(items.emplace_back(), keep_duplicates); }); }))
        return false;
      out = Value(std::move(items));
      return true;
    }
    case '{': {
      Value::Object members;
      // Index of keys once an object grows, so merging repeated keys stays linear.
      std::unordered_map<std::string, std::size_t> index;
      const auto member = [&](std::string_view key) {
        std::string owned(key);
        Value v;
        if (!colon() || !read_value(v, keep_duplicates))
          return false;
        std::size_t found = members.size();
        if (!keep_duplicates && members.size() < 16) {
          for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == owned) {
              found = i;
              break;
            }
          }
        } else if (!keep_duplicates) {
          if (index.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i)
              index.emplace(members[i].first, i);
          }
          const auto [it, inserted] = index.emplace(owned, members.size());
          if (!inserted)
            found = it->second;
        }
        if (found < members.size())
          members[found].second = std::move(v);
        else
          members.emplace_back(std::move(owned), std::move(v));
        return true;
      };
      if (!in_object([&] { return this->members(member); }))
        return false;
      out = Value(std::move(members));
      return true;
    }
    case '-': {
      ++p_;
      Number n;
      if (!parse_number_body(n, false))
        return false;
      out = n.kind == Number::Kind::Float ? Value(n.f) : Value(static_cast<long long>(n.i));
      return true;
    }
    default: {
      if (!is_digit(peek()))
        return fail_at_next("expected value");
      Number n;
      if (!parse_number_body(n, true))
        return false;
      out = n.kind == Number::Kind::Float ? Value(n.f) : Value(static_cast<unsigned long long>(n.u));
      return true;
    }
  }
}

bool Reader::ignore_string() {
  for (;;) {
    p_ = skip_plain<false>(p_, end_);
    if (p_ == end_)
      return fail_here("EOF while parsing a string");
    const char c = *p_;
    if (c == '"') {
      ++p_;
      return true;
    }
    if (c == '\\') {
      ++p_;
      if (p_ == end_)
        return fail_here("EOF while parsing a string");
      const char e = *p_++;
      std::uint16_t ignored = 0;
      if (simple_escape(e) == 0) {
        if (e != 'u')
          return fail_here("invalid escape");
        if (!decode_hex(ignored))
          return false;
      }
      continue;
    }
    // Unlike a string that is read, a skipped one stops before the control character.
    return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
  }
}

// Checks the number's syntax only; the value is never needed.
bool Reader::ignore_number() {
  if (*p_ == '-')
    ++p_;
  const int first = p_ < end_ ? static_cast<unsigned char>(*p_++) : 0;
  if (first == '0') {
    if (is_digit(peek()))
      return fail_at_next("invalid number");
  } else if (first >= '1' && first <= '9') {
    while (is_digit(peek()))
      ++p_;
  } else {
    return fail_here("invalid number");
  }
  if (peek() == '.') {
    ++p_;
    if (!is_digit(peek()))
      return fail_at_next("invalid number");
    while (is_digit(peek()))
      ++p_;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++p_;
    if (peek() == '+' || peek() == '-')
      ++p_;
    const int d = p_ < end_ ? static_cast<unsigned char>(*p_++) : 0;
    if (!is_digit(d))
      return fail_here("invalid number");
    while (is_digit(peek()))
      ++p_;
  }
  return true;
}

bool Reader::skip_value() {
  // Brackets still open, innermost last.
  std::string stack;
  char enclosing = 0;
  for (;;) {
    const int c = peek_ws();
    char frame = 0;
    switch (c) {
      case -1:
        return fail_eof_value();
      case 'n':
        ++p_;
        if (!parse_ident("ull"))
          return false;
        break;
      case 't':
        ++p_;
        if (!parse_ident("rue"))
          return false;
        break;
      case 'f':
        ++p_;
        if (!parse_ident("alse"))
          return false;
        break;
      case '"':
        ++p_;
        if (!ignore_string())
          return false;
        break;
      case '[':
      case '{':
        if (enclosing)
          stack.push_back(enclosing);
        enclosing = 0;
        ++p_;
        frame = static_cast<char>(c);
        break;
      default:
        if (c == '-' || is_digit(c)) {
          if (!ignore_number())
            return false;
          break;
        }
        return fail_at_next("expected value");
    }
    bool accept_comma = false;
    if (frame) {
      accept_comma = false;
    } else if (enclosing) {
      frame = enclosing;
      enclosing = 0;
      accept_comma = true;
    } else if (!stack.empty()) {
      frame = stack.back();
      stack.pop_back();
      accept_comma = true;
    } else {
      return true;
    }
    for (;;) {
      const int n = peek_ws();
      if (n == ',' && accept_comma) {
        ++p_;
        break;
      }
      if ((n == ']' && frame == '[') || (n == '}' && frame == '{')) {
        ++p_;
        if (stack.empty())
          return true;
        frame = stack.back();
        stack.pop_back();
        accept_comma = true;
        continue;
      }
      if (n < 0)
        return fail_at_next(frame == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
      if (accept_comma)
        return fail_at_next(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
      break;
    }
    if (frame == '{') {
      const int k = peek_ws();
      if (k == '"') {
        ++p_;
      } else if (k < 0) {
        return fail_at_next("EOF while parsing an object");
      } else {
        return fail_at_next("key must be a string");
      }
      if (!ignore_string())
        return false;
      if (!colon())
        return false;
    }
    enclosing = frame;
  }
}

bool ValueReader::invalid_type(const Value& found, std::string_view expected) {
  return fail(fmt::format("invalid type: {}, expected {}", describe_value(found), expected));
}

bool ValueReader::invalid_value(const Value& found, std::string_view expected) {
  return fail(fmt::format("invalid value: {}, expected {}", describe_value(found), expected));
}

bool ValueReader::too_long(std::size_t length, std::size_t wanted) {
  if (mode_ == Mode::Parsed)
    return fail(fmt::format("invalid length {}, expected fewer elements in array", length));
  return fail(fmt::format("invalid length {}, expected {} element{} in sequence", length, wanted,
                          wanted == 1 ? "" : "s"));
}

}  // namespace json
