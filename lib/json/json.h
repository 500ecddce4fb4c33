#pragma once

// JSON for the server's records, the live events, REST bodies and the engine's JSON form.
//
// A record declares its fields once; one generic reader takes it from JSON text in one pass,
// straight into the struct, in the object form or the array form (fields in declared order), with
// the failure texts and positions of every reader ("missing field `id` at line 1 column 2").
//
//   enum class Tone { Normal, Alarm };
//   struct Who { std::int64_t id = 0; std::string name; };
//   struct Poll {
//     std::int64_t id = 0;
//     bool closed = false;
//     bool open = true;  // a default of the record's own
//     std::optional<Who> author;
//     std::vector<Who> voters;
//     std::map<std::string, std::int64_t> counts;
//     Tone tone = Tone::Normal;
//   };
//
//   template <> const json::Record<Who>& json::describe() {
//     static const auto r = json::Record<Who>("Who")  // "struct Who" in failure texts
//                               .required("id", &Who::id)
//                               .required("name", &Who::name);
//     return r;
//   }
//   template <> const json::Record<Poll>& json::describe() {
//     static const auto r = json::Record<Poll>("Poll")
//                               .required("id", &Poll::id)
//                               .defaulted("closed", &Poll::closed)  // missing: as in Poll{}
//                               .defaulted("open", &Poll::open)
//                               .optional("author", &Poll::author)  // missing or null: none
//                               .defaulted("voters", &Poll::voters)
//                               .defaulted("counts", &Poll::counts)
//                               .defaulted("tone", &Poll::tone, Tone::Alarm);  // explicit default
//     return r;
//   }
//   template <> const json::Enum<Tone>& json::describe() {
//     static const auto e = json::Enum<Tone>("Tone")
//                               .value(Tone::Normal, "normal")
//                               .value(Tone::Alarm, "alarm");
//     return e;
//   }
//
// The kinds: signed and unsigned integers of every width (std::int64_t reads as "i64",
// std::uint64_t and std::size_t as "usize", unsigned long long as "u64", std::uint32_t as "u32",
// std::uint8_t as "u8"), double ("f64") and float, bool, std::string, std::optional, std::vector,
// std::map<std::string, X>, std::map<integer, X> (the key in decimal inside its quotes), std::pair
// (a two-element array), json::Value (any value, kept whole), and every described record,
// enumeration and union.
//
// Defaults: a defaulted field left out keeps its value in a default-constructed record, or the
// explicit default; a defaulted nested record takes the defaults of its own description
// (`json::defaults<Settings>()` gives that record by itself).
//
// Further record options: `.refuse_unknown()` (unknown keys fail with "unknown field"),
// `.expecting("struct variant Live::Message")` (replaces "struct {name}" in failure texts).
//
// Internally tagged unions are std::variant of described records (a variant without fields is a
// record without fields, named with `.expecting("unit variant Live::SpacesChanged")`). The tag may
// stand anywhere in the object form and first in the array form; the other members are buffered
// and read as the chosen record, whose failures then carry the position of the record around them.
//
//   using Live = std::variant<Message, SpacesChanged>;
//   template <> const json::Union<Live>& json::describe() {
//     static const auto u = json::Union<Live>("Live", "t")  // "internally tagged enum Live"
//                                .variant<Message>("message")
//                                .variant<SpacesChanged>("spaces-changed");
//     return u;
//   }
//
// A field whose member needs its own reading (a time, a value of another library) names a codec:
// any class with the three static functions that codec.h describes. A codec may read a json::Value
// with `r.read_value(v)` and convert it, failing with its own text through `r.fail(text)`.
//
//   struct Stamp {
//     static bool read(json::Reader& r, Time& out);
//     static bool read(json::ValueReader& c, const json::Value& v, Time& out);
//     static void write(json::Writer& w, const Time& v);
//   };
//   .required<Stamp>("at", &Msg::at)
//   .defaulted<json::ListOf<Stamp, Time>>("seen_at", &Msg::seen_at)  // also OptionalOf, MapOf
//
// Reading (every reading gives the value or one json::Error; error().text() is the full text):
//
//   auto who = json::read<Who>(text);                   // one record; only whitespace may follow
//   auto list = json::read<std::vector<Who>>(text);     // a list
//   auto maybe = json::read<std::optional<Who>>(text);  // null reads as none
//   auto tree = json::parse(text);                      // a json::Value
//   auto from = json::from_value<Who>(*tree);           // from a parsed value (no position)
//   auto buf = json::from_buffered<Who>(copy);          // from a union's buffered copy
//
// Writing, through the same descriptions (object form, keys as declared, none as null):
//
//   std::string body = json::write(poll, json::Style::Pretty);
//   json::Writer w;
//   w.begin_object().member("id", 7).member("who", who).end_object();
//   send(w.take());

#include <expected>
#include <string>
#include <string_view>

#include "lib/json/codec.h"
#include "lib/json/error.h"
#include "lib/json/reader.h"
#include "lib/json/record.h"
#include "lib/json/value.h"
#include "lib/json/writer.h"

namespace json {

// One T from the whole text.
template <class T>
std::expected<T, Error> read(std::string_view text) {
  Reader r(text);
  T out{};
  if (!Codec<T>::read(r, out) || !r.finish())
    return std::unexpected(r.take_error());
  return out;
}

namespace detail {
template <class T>
std::expected<T, Error> read_tree(const Value& v, ValueReader::Mode mode) {
  ValueReader c(mode);
  T out{};
  if (!Codec<T>::read(c, v, out))
    return std::unexpected(c.take_error());
  return out;
}
}  // namespace detail

// One T from an already parsed value, by the same rules; failures carry no position.
template <class T>
std::expected<T, Error> from_value(const Value& v) {
  return detail::read_tree<T>(v, ValueReader::Mode::Parsed);
}

// One T from a buffered copy (repeated keys kept, as a tagged union buffers an object).
template <class T>
std::expected<T, Error> from_buffered(const Value& v) {
  return detail::read_tree<T>(v, ValueReader::Mode::Buffered);
}

// The whole text as one value; a key repeated in an object keeps its first place and last value.
std::expected<Value, Error> parse(std::string_view text);
// The whole text as a buffered copy: repeated keys are all kept, in arrival order.
std::expected<Value, Error> parse_buffered(std::string_view text);

template <class T>
std::string write(const T& v, Style style = Style::Compact) {
  Writer w(style);
  w.value(v);
  return w.take();
}

}  // namespace json
