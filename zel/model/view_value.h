// The values that server-driven screens show: a literal, or a binding to live data
// that the service resolves and sends along as the screen's facts.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/json/json.h"

namespace core_views_ui {

struct Binding {
  struct Asset {
    std::string id;  // a canonical lower-case UUID
    std::optional<std::string> field;
    bool operator==(const Asset&) const = default;
  };
  struct Object {
    std::string kind;
    std::string id;
    std::optional<std::string> field;
    bool operator==(const Object&) const = default;
  };
  struct Metric {
    std::string name;
    std::string window;  // kept as written ("15m"); it only travels inside the key
    bool operator==(const Metric&) const = default;
  };

  std::variant<Asset, Object, Metric> kind;

  // The key under which the service files the bound value among a screen's facts;
  // it is exactly the text the binding was parsed from.
  std::string key() const;
  bool operator==(const Binding&) const = default;
};

// Parses the text of a binding, without its leading "@".
std::expected<Binding, std::string> parse_binding(std::string_view text);

struct Value {
  struct Null {
    bool operator==(const Null&) const = default;
  };
  // A number as the JSON reader holds it: unsigned, negative signed, or a finite double.
  using Number = std::variant<std::uint64_t, std::int64_t, double>;
  using List = std::vector<Value>;

  std::variant<Null, bool, Number, std::string, List, Binding> v;

  static std::expected<Value, std::string> from_json(const json::Value& json);
  json::Value to_json() const;

  // What a view shows for the value. A binding shows the value of its fact, or
  // nothing when the screen carries no such fact (or when facts bind in a cycle).
  using FactLookUp = std::function<const Value*(const std::string& key)>;
  std::string text(const FactLookUp& fact_value) const;

  // The same over a screen's facts: any map from key to a record with a `value`.
  template <class Facts>
  std::string text_in(const Facts& facts) const {
    return text([&facts](const std::string& key) -> const Value* {
      auto found = facts.find(key);
      return found == facts.end() ? nullptr : &found->second.value;
    });
  }

  bool operator==(const Value&) const = default;
};

// The shortest decimal form of a double that reads back to it, positional for
// exponents from -5 to 15 ("2.0", "0.00001") and scientific otherwise ("1e+16").
std::string number_text(double number);

}  // namespace core_views_ui

// Screen records read their values as any JSON value and convert it; the conversion's failure
// text becomes the reading's failure.
template <>
struct json::Codec<core_views_ui::Value> {
  static bool read(Reader& r, core_views_ui::Value& out);
  static bool read(ValueReader& c, const Value& v, core_views_ui::Value& out);
  static void write(Writer& w, const core_views_ui::Value& v);
};

namespace zel_model {
// Screens hold values of the declarative views.
using ViewValue = core_views_ui::Value;
}  // namespace zel_model
