#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "lib/json/error.h"
#include "lib/json/scan.h"
#include "lib/json/value.h"

namespace json {

// A JSON number as the text wrote it: non-negative integers as Unsigned, negative ones as Signed,
// anything with a fraction or an exponent, -0, and integers outside both ranges as Float.
struct Number {
  enum class Kind : std::uint8_t { Unsigned, Signed, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

// Descriptions of a found value inside "invalid type" and "invalid value" texts.
std::string describe_number(const Number& n);
std::string describe_string(std::string_view s);
std::string describe_value(const Value& v);
// "floating point `{}`" with the shortest round-trip digits written out in place, never in
// exponent form; whole numbers end in ".0".
std::string describe_float(double d);
// The shortest text that reads back to the same double; whole numbers end in ".0".
std::string format_double(double d);
// The same for a 32-bit float, in its own precision (0.1f gives "0.1").
std::string format_float(float f);

// A cursor over JSON text. Every reader of a kind takes one; all reading functions return false on
// failure with the error kept here, so a kind's reader can `return r.fail(...)`.
//
// Positions follow one convention: a syntax error covers the offending byte; any other failure
// covers the bytes taken in so far. A failure raised without a position (`fail`) gets the position
// of the innermost object or array that encloses it, once that container has taken in its closing
// bracket when it comes next.
class Reader {
 public:
  static constexpr int kDepthLimit = 127;

  explicit Reader(std::string_view text);

  // The next byte after whitespace, not taken in; -1 at the end of the text.
  int peek_ws() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r'))
      ++p_;
    return p_ < end_ ? static_cast<unsigned char>(*p_) : -1;
  }
  int peek() const { return p_ < end_ ? static_cast<unsigned char>(*p_) : -1; }
  void bump() { ++p_; }
  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }

  // Failures. Each returns false.
  bool fail(std::string message);          // no position of its own
  bool fail_here(std::string message);     // covering the bytes taken in
  bool fail_at_next(std::string message);  // covering the next byte too
  bool fail_eof_value() { return fail_at_next("EOF while parsing a value"); }
  // Takes in the value at the cursor and fails with "invalid type: {found}, expected {expected}"
  // (or with the value's own syntax error, or "expected value" for a byte that begins none).
  bool invalid_type(std::string_view expected);
  // Gives a failure without a position the current one.
  void fix_position();
  const Error& error() const { return error_; }
  Error take_error() { return std::move(error_); }

  // Scalars. Each skips whitespace first and fails with the invalid-type text for another JSON type.
  bool read_string(std::string& out, std::string_view expected = "a string");
  bool read_bool(bool& out) {
    if (end_ - p_ >= 5) {
      if (std::memcmp(p_, "true", 4) == 0) {
        p_ += 4;
        out = true;
        return true;
      }
      if (std::memcmp(p_, "false", 5) == 0) {
        p_ += 5;
        out = false;
        return true;
      }
    }
    return read_bool_slow(out);
  }
  bool read_number(Number& out, std::string_view expected);
  // Takes in an integer of at most 18 digits without fraction or exponent (and not -0), which
  // cannot overflow; returns false, the cursor where it was, for anything else, which read_number
  // then reads or refuses.
  bool take_short_integer(Number& out) {
    const char* q = p_;
    const bool negative = q < end_ && *q == '-';
    q += negative;
    if (q == end_ || *q < '0' || *q > '9' || (*q == '0' && negative))
      return false;
    const char* digits = q;
    std::uint64_t v = 0;
    if (*q == '0') {
      ++q;
    } else {
      while (q < end_ && *q >= '0' && *q <= '9' && q - digits < 18)
        v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
    }
    if (q < end_ && (*q == '.' || *q == 'e' || *q == 'E' || (*q >= '0' && *q <= '9')))
      return false;
    p_ = q;
    if (negative) {
      out.kind = Number::Kind::Signed;
      out.i = -static_cast<std::int64_t>(v);
    } else {
      out.kind = Number::Kind::Unsigned;
      out.u = v;
    }
    return true;
  }
  // Sets `was_null` and takes in `null` when it comes next; leaves anything else where it is.
  bool take_null(bool& was_null) {
    if (p_ < end_ && *p_ != 'n' && begins_item(*p_)) {
      was_null = false;
      return true;
    }
    if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
      p_ += 4;
      was_null = true;
      return true;
    }
    return take_null_slow(was_null);
  }

  // Whole values: a tree (keys repeated in one object merged, the last value kept in the first
  // place, unless `keep_duplicates`), or skipped after checking that it is well formed. Skipping
  // does not count nesting: it keeps its own stack.
  bool read_value(Value& out, bool keep_duplicates = false);
  bool skip_value();

  // Containers. `enter` counts one level and fails with "recursion limit exceeded" past the limit.
  bool enter();
  void leave() { ++depth_left_; }
  // Object members: after `{` was taken in. Returns 1 with the key decoded (valid until the next
  // call), 0 at the closing `}` (not taken in), -1 on failure.
  int next_key(bool& first, std::string_view& key) {
    // Compact text and a plain key take the short way; all else, failures too, the full one.
    const char* q = p_;
    if (!first) {
      if (end_ - p_ < 2 || *p_ != ',')
        return next_key_slow(first, key);
      ++q;
    }
    if (q < end_ && *q == '"') {
      const char* from = q + 1;
      const char* to = detail::skip_plain<true>(from, end_);
      if (to < end_ && *to == '"') {
        first = false;
        key = std::string_view(from, static_cast<std::size_t>(to - from));
        p_ = to + 1;
        return 1;
      }
    }
    return next_key_slow(first, key);
  }
  // The same, stopping just after the key's opening quote, for keys that are not text (numbers).
  int next_key_quote(bool& first);
  // The colon after a key.
  bool colon() {
    if (p_ < end_ && *p_ == ':') {
      ++p_;
      return true;
    }
    return colon_slow();
  }
  // Array elements: after `[` was taken in. Returns 1 when an element follows, 0 at `]` (not taken
  // in), -1 on failure.
  int next_element(bool& first) {
    if (p_ < end_) {
      const char c = *p_;
      if (c == ']')
        return 0;
      if (first) {
        if (begins_item(c)) {
          first = false;
          return 1;
        }
      } else if (c == ',' && end_ - p_ >= 2 && begins_item(p_[1])) {
        ++p_;
        return 1;
      }
    }
    return next_element_slow(first);
  }
  // Closing an object or array whose contents were read: with `ok`, takes in the bracket (an array
  // checks that nothing follows its last wanted element); without it, settles the position of the
  // failure. Gives the level back. Returns `ok` when the bracket closed cleanly.
  bool finish_object(bool ok);
  bool finish_array(bool ok);

  // Enters the object or array whose opening bracket is next, runs `body` on its contents and closes
  // it as finish_object / finish_array do.
  template <class F>
  bool in_object(F&& body) {
    if (!enter())
      return false;
    bump();
    return finish_object(body());
  }
  template <class F>
  bool in_array(F&& body) {
    if (!enter())
      return false;
    bump();
    return finish_array(body());
  }
  // Inside an object: calls `member(key)` for each key until the closing brace (not taken in); the
  // member takes in the colon and the value.
  // `first` is false when the caller has taken members already.
  template <class F>
  bool members(F&& member, bool first = true) {
    for (;;) {
      std::string_view key;
      const int k = next_key(first, key);
      if (k <= 0)
        return k == 0;
      if (!member(key))
        return false;
    }
  }
  // Inside an array: calls `element()` for each element until the closing bracket (not taken in).
  // `first` is false when the caller has taken elements already.
  template <class F>
  bool elements(F&& element, bool first = true) {
    for (;;) {
      const int k = next_element(first);
      if (k <= 0)
        return k == 0;
      if (!element())
        return false;
    }
  }

  // After the top-level value: only whitespace may follow.
  bool finish();

 private:
  // Neither whitespace nor a closing bracket: what an element may begin with, or fail on.
  static bool begins_item(char c) { return static_cast<unsigned char>(c) > ' ' && c != ']'; }
  bool read_bool_slow(bool& out);
  bool take_null_slow(bool& was_null);
  int next_key_slow(bool& first, std::string_view& key);
  int next_element_slow(bool& first);
  bool colon_slow();
  bool fail_at(const char* at, std::string message);
  int next_item(bool& first, char close, const char* eof, const char* separator);
  bool parse_string_body(std::string& out);
  bool parse_key(std::string_view& key);
  bool parse_escape(std::string& out);
  bool decode_hex(std::uint16_t& out);
  bool parse_ident(const char* rest);
  bool parse_number_body(Number& out, bool positive);
  bool parse_float(Number& out, const char* start, bool positive);
  bool ignore_string();
  bool ignore_number();
  bool end_seq_strict();

  const char* begin_;
  const char* p_;
  const char* end_;
  int depth_left_ = kDepthLimit + 1;
  Error error_;
  std::string scratch_;
};

// The context of a reading from an already parsed value: a tree that `parse` gave (Parsed), or the
// buffered copy that a tagged union takes of an object before reading its variant (Buffered). The
// two differ in the text for an array longer than the record and in what a one-key enumeration
// object accepts. Failures carry no position.
class ValueReader {
 public:
  enum class Mode : std::uint8_t { Parsed, Buffered };
  explicit ValueReader(Mode mode) : mode_(mode) {}

  Mode mode() const { return mode_; }
  bool fail(std::string message) {
    error_ = Error(std::move(message));
    return false;
  }
  bool invalid_type(const Value& found, std::string_view expected);
  bool invalid_value(const Value& found, std::string_view expected);
  // The text for an array with more elements than the `wanted` that a record or tuple reads.
  bool too_long(std::size_t length, std::size_t wanted);
  const Error& error() const { return error_; }
  Error take_error() { return std::move(error_); }

  // Set by a tagged union for the record reader it calls next: the tag member (object form) or
  // the tag element (array form) that the record must pass over. Taken by that reader on entry.
  std::string_view skip_key;
  std::size_t skip_elements = 0;

 private:
  Mode mode_;
  Error error_;
};

}  // namespace json
