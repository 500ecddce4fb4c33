#pragma once
// The value forms of the document's JSON form that are not plain records: colours, the text
// colour, fills, story references, path segments, line dashes, bytes, the model's shared and
// boxed holders and block lists. Each is a json::Codec, so every record that holds one reads it
// through all three routes (JSON text, a parsed value, a union's buffered copy) and writes it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/json.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine::json_form {

// Standard base64 with "=" padding; decoding refuses anything not canonical.
std::string encode_base64(const std::vector<std::uint8_t>& bytes);
std::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text);

// A codec that reads its value whole as a json::Value first and decides on it; for the small
// forms whose reading depends on the value's shape. `Form` has
//   static bool from(json::ValueReader&, const json::Value&, T&);
//   static void write(json::Writer&, const T&);
template <class T, class Form>
struct ByValue {
  static bool read(json::Reader& r, T& out) {
    json::Value v;
    if (!r.read_value(v, true))
      return false;
    json::ValueReader c(json::ValueReader::Mode::Buffered);
    if (Form::from(c, v, out))
      return true;
    return r.fail_here(c.error().message());
  }
  static bool read(json::ValueReader& c, const json::Value& v, T& out) { return Form::from(c, v, out); }
  static void write(json::Writer& w, const T& v) { Form::write(w, v); }
};

struct RgbForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::Rgb& out);
  static void write(json::Writer& w, const scrivlane_doc::Rgb& v);
};
struct DocColorForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::DocColor& out);
  static void write(json::Writer& w, const scrivlane_doc::DocColor& v);
};
struct ShapeFillForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::ShapeFill& out);
  static void write(json::Writer& w, const scrivlane_doc::ShapeFill& v);
};
struct StoryRefForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::StoryRef& out);
  static void write(json::Writer& w, const scrivlane_doc::StoryRef& v);
};
struct PathSegForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::PathSeg& out);
  static void write(json::Writer& w, const scrivlane_doc::PathSeg& v);
};
struct LineDashForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::LineDash& out);
  static void write(json::Writer& w, const scrivlane_doc::LineDash& v);
};
struct BytesForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::Bytes& out);
  static void write(json::Writer& w, const scrivlane_doc::Bytes& v);
};
// The text outline's colour: a colour, or null for a line without one (held as automatic).
struct OutlineColorForm {
  static bool from(json::ValueReader& c, const json::Value& v, scrivlane_doc::DocColor& out);
  static void write(json::Writer& w, const scrivlane_doc::DocColor& v);
};
using OutlineColor = ByValue<scrivlane_doc::DocColor, OutlineColorForm>;

// A number held in one byte and written as one of a fixed list of names (a gradient's flip).
struct TileFlip {
  static bool read(json::Reader& r, std::uint8_t& out);
  static bool read(json::ValueReader& c, const json::Value& v, std::uint8_t& out);
  static void write(json::Writer& w, std::uint8_t v);
};

// Any JSON number into a 32-bit float, null written for a value that is not finite.
template <std::size_t N, class X>
struct FixedArray {
  static constexpr std::string_view expecting() {
    if constexpr (N == 2)
      return "a tuple of size 2";
    else if constexpr (N == 4)
      return "a tuple of size 4";
    else
      return "a tuple of size 6";
  }
  static bool read(json::Reader& r, std::array<X, N>& out) {
    if (r.peek_ws() != '[')
      return r.invalid_type(expecting());
    return r.in_array([&] {
      bool first = true;
      for (std::size_t i = 0; i < N; ++i) {
        const int k = r.next_element(first);
        if (k < 0)
          return false;
        if (k == 0)
          return r.fail(fmt::format("invalid length {}, expected {}", i, expecting()));
        if (!json::Codec<X>::read(r, out[i]))
          return false;
      }
      return true;
    });
  }
  static bool read(json::ValueReader& c, const json::Value& v, std::array<X, N>& out) {
    const auto* items = v.as_array();
    if (!items)
      return c.invalid_type(v, expecting());
    if (items->size() < N)
      return c.fail(fmt::format("invalid length {}, expected {}", items->size(), expecting()));
    for (std::size_t i = 0; i < N; ++i)
      if (!json::Codec<X>::read(c, (*items)[i], out[i]))
        return false;
    if (items->size() > N)
      return c.too_long(items->size(), N);
    return true;
  }
  static void write(json::Writer& w, const std::array<X, N>& v) {
    w.begin_array();
    for (const auto& x : v)
      json::Codec<X>::write(w, x);
    w.end_array();
  }
};

}  // namespace scrivlane_engine::json_form

namespace json {

template <>
struct Codec<scrivlane_doc::Rgb>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::Rgb, scrivlane_engine::json_form::RgbForm> {};
template <>
struct Codec<scrivlane_doc::DocColor>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::DocColor,
                                           scrivlane_engine::json_form::DocColorForm> {};
template <>
struct Codec<scrivlane_doc::ShapeFill>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::ShapeFill,
                                           scrivlane_engine::json_form::ShapeFillForm> {};
template <>
struct Codec<scrivlane_doc::StoryRef>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::StoryRef,
                                           scrivlane_engine::json_form::StoryRefForm> {};
template <>
struct Codec<scrivlane_doc::PathSeg>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::PathSeg, scrivlane_engine::json_form::PathSegForm> {
};
template <>
struct Codec<scrivlane_doc::LineDash>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::LineDash,
                                           scrivlane_engine::json_form::LineDashForm> {};
template <>
struct Codec<scrivlane_doc::Bytes>
    : scrivlane_engine::json_form::ByValue<scrivlane_doc::Bytes, scrivlane_engine::json_form::BytesForm> {};

template <std::size_t N, class X>
struct Codec<std::array<X, N>> : scrivlane_engine::json_form::FixedArray<N, X> {};

// A boxed record reads like an optional one: null is none.
template <class T>
struct Codec<scrivlane_doc::Box<T>> {
  static bool read(Reader& r, scrivlane_doc::Box<T>& out) {
    bool was_null = false;
    if (!r.take_null(was_null))
      return false;
    if (was_null) {
      out.reset();
      return true;
    }
    return Codec<T>::read(r, out.emplace());
  }
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::Box<T>& out) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    return Codec<T>::read(c, v, out.emplace());
  }
  static void write(Writer& w, const scrivlane_doc::Box<T>& v) {
    if (v)
      Codec<T>::write(w, *v);
    else
      w.null();
  }
};

// A shared record reads into a record of its own and writes what it shares.
template <class T>
struct Codec<scrivlane_doc::Shared<T>> {
  static bool read(Reader& r, scrivlane_doc::Shared<T>& out) {
    T value{};
    if (!Codec<T>::read(r, value))
      return false;
    out = scrivlane_doc::Shared<T>(std::move(value));
    return true;
  }
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::Shared<T>& out) {
    T value{};
    if (!Codec<T>::read(c, v, value))
      return false;
    out = scrivlane_doc::Shared<T>(std::move(value));
    return true;
  }
  static void write(Writer& w, const scrivlane_doc::Shared<T>& v) { Codec<T>::write(w, *v); }
};

template <class X>
struct Codec<std::shared_ptr<const X>> {
  static bool read(Reader& r, std::shared_ptr<const X>& out) {
    auto value = std::make_shared<X>();
    if (!Codec<X>::read(r, *value))
      return false;
    out = std::move(value);
    return true;
  }
  static bool read(ValueReader& c, const Value& v, std::shared_ptr<const X>& out) {
    auto value = std::make_shared<X>();
    if (!Codec<X>::read(c, v, *value))
      return false;
    out = std::move(value);
    return true;
  }
  static void write(Writer& w, const std::shared_ptr<const X>& v) {
    if (v)
      Codec<X>::write(w, *v);
    else
      w.null();
  }
};

// A block: the union of a paragraph and a table under "kind".
template <>
struct Codec<scrivlane_doc::Block> {
  static bool read(Reader& r, scrivlane_doc::Block& out);
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::Block& out);
  static void write(Writer& w, const scrivlane_doc::Block& v);
};

template <>
struct Codec<scrivlane_doc::BlockList> {
  static bool read(Reader& r, scrivlane_doc::BlockList& out);
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::BlockList& out);
  static void write(Writer& w, const scrivlane_doc::BlockList& v);
};

template <>
struct Codec<scrivlane_doc::InlineObject> {
  static bool read(Reader& r, scrivlane_doc::InlineObject& out);
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::InlineObject& out);
  static void write(Writer& w, const scrivlane_doc::InlineObject& v);
};

template <>
struct Codec<scrivlane_doc::BlockPath> {
  static bool read(Reader& r, scrivlane_doc::BlockPath& out) {
    return Codec<std::vector<std::uint32_t>>::read(r, out.entries);
  }
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::BlockPath& out) {
    return Codec<std::vector<std::uint32_t>>::read(c, v, out.entries);
  }
  static void write(Writer& w, const scrivlane_doc::BlockPath& v) {
    Codec<std::vector<std::uint32_t>>::write(w, v.entries);
  }
};

// The regions of a table style: an object keyed by region names.
template <>
struct Codec<std::map<scrivlane_doc::TableRegion, scrivlane_doc::PartFormat>> {
  using Map = std::map<scrivlane_doc::TableRegion, scrivlane_doc::PartFormat>;
  static bool read(Reader& r, Map& out);
  static bool read(ValueReader& c, const Value& v, Map& out);
  static void write(Writer& w, const Map& v);
};

}  // namespace json
