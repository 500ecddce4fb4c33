#include "lib/json/writer.h"

#include <cmath>

#include "lib/json/codec.h"
#include "lib/json/reader.h"

#include <fmt/format.h>

namespace json {

void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  const char* start = s.data();
  const char* end = s.data() + s.size();
  for (const char* p = start; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '"' && c != '\\')
      continue;
    out.append(start, p);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    start = p + 1;
  }
  out.append(start, end);
  out.push_back('"');
}

void Writer::newline() {
  out_.push_back('\n');
  out_.append(nonempty_.size() * 2, ' ');
}

void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (nonempty_.empty())
    return;
  if (nonempty_.back())
    out_.push_back(',');
  nonempty_.back() = true;
  if (style_ == Style::Pretty)
    newline();
}

Writer& Writer::begin_object() {
  before_value();
  out_.push_back('{');
  nonempty_.push_back(false);
  return *this;
}

Writer& Writer::close(char bracket) {
  const bool had = nonempty_.back();
  nonempty_.pop_back();
  if (had && style_ == Style::Pretty)
    newline();
  out_.push_back(bracket);
  return *this;
}

Writer& Writer::end_object() {
  return close('}');
}

Writer& Writer::begin_array() {
  before_value();
  out_.push_back('[');
  nonempty_.push_back(false);
  return *this;
}

Writer& Writer::end_array() {
  return close(']');
}

Writer& Writer::key(std::string_view key) {
  before_value();
  write_string(out_, key);
  out_ += style_ == Style::Pretty ? ": " : ":";
  after_key_ = true;
  return *this;
}

Writer& Writer::null() {
  before_value();
  out_ += "null";
  return *this;
}

Writer& Writer::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
  return *this;
}

Writer& Writer::integer(std::int64_t i) {
  before_value();
  fmt::format_to(std::back_inserter(out_), "{}", i);
  return *this;
}

Writer& Writer::unsigned_integer(std::uint64_t u) {
  before_value();
  fmt::format_to(std::back_inserter(out_), "{}", u);
  return *this;
}

Writer& Writer::number(double d) {
  return std::isfinite(d) ? raw(format_double(d)) : null();
}

Writer& Writer::number(float f) {
  if (widen_floats_)
    return number(static_cast<double>(f));
  return std::isfinite(f) ? raw(format_float(f)) : null();
}

Writer& Writer::string(std::string_view s) {
  before_value();
  write_string(out_, s);
  return *this;
}

Writer& Writer::raw(std::string_view json) {
  before_value();
  out_ += json;
  return *this;
}

}  // namespace json
