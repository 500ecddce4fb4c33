#include "zel/model/view_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace core_views_ui {
namespace {

bool all_of(std::string_view text, bool (*allowed)(char)) {
  for (char c : text) {
    if (!allowed(c))
      return false;
  }
  return true;
}

bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_metric_name_char(char c) {
  return is_lower(c) || is_digit(c) || c == '_' || c == '.' || c == '-';
}
bool is_field_char(char c) {
  return is_lower(c) || is_digit(c) || c == '_' || c == '.';
}
bool is_id_char(char c) {
  return is_lower(c) || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '-' || c == '_';
}

bool is_window(std::string_view window) {
  if (window.size() < 2)
    return false;
  char unit = window.back();
  if (unit != 'm' && unit != 'h' && unit != 'd')
    return false;
  return all_of(window.substr(0, window.size() - 1), is_digit);
}

bool is_canonical_uuid(std::string_view text) {
  if (text.size() != 36)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_place ? c != '-' : !(is_digit(c) || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

bool is_field(std::string_view field) {
  return !field.empty() && all_of(field, is_field_char);
}

}  // namespace

std::string Binding::key() const {
  struct Key {
    std::string operator()(const Asset& a) const {
      return a.field ? fmt::format("{}.{}", a.id, *a.field) : a.id;
    }
    std::string operator()(const Object& o) const {
      return o.field ? fmt::format("{}:{}.{}", o.kind, o.id, *o.field) : fmt::format("{}:{}", o.kind, o.id);
    }
    std::string operator()(const Metric& m) const { return fmt::format("metric:{}/{}", m.name, m.window); }
  };
  return std::visit(Key{}, kind);
}

std::expected<Binding, std::string> parse_binding(std::string_view text) {
  constexpr std::string_view metric_prefix = "metric:";
  if (text.starts_with(metric_prefix)) {
    std::string_view rest = text.substr(metric_prefix.size());
    auto slash = rest.find('/');
    if (slash == std::string_view::npos)
      return std::unexpected(fmt::format("metric binding @{} has no window", text));
    std::string_view name = rest.substr(0, slash);
    std::string_view window = rest.substr(slash + 1);
    if (name.empty() || !all_of(name, is_metric_name_char)) {
      return std::unexpected(fmt::format("metric name in @{} is not a name", text));
    }
    if (!is_window(window))
      return std::unexpected(fmt::format("window in @{} is not like 15m, 24h or 7d", text));
    return Binding{Binding::Metric{std::string(name), std::string(window)}};
  }

  auto dot = text.find('.');
  std::string_view head = text.substr(0, dot);
  std::optional<std::string> field;
  if (dot != std::string_view::npos)
    field = std::string(text.substr(dot + 1));

  if (auto colon = head.find(':'); colon != std::string_view::npos) {
    std::string_view kind = head.substr(0, colon);
    std::string_view id = head.substr(colon + 1);
    if (kind.empty() || !all_of(kind, is_lower))
      return std::unexpected(fmt::format("kind in @{} is not a kind", text));
    if (id.empty() || !all_of(id, is_id_char))
      return std::unexpected(fmt::format("id in @{} is not an id", text));
    if (field && !is_field(*field))
      return std::unexpected(fmt::format("field in @{} is not a field name", text));
    return Binding{Binding::Object{std::string(kind), std::string(id), std::move(field)}};
  }

  if (!is_canonical_uuid(head))
    return std::unexpected(fmt::format("@{} does not name an asset id", text));
  if (field && !is_field(*field))
    return std::unexpected(fmt::format("field in @{} is not a field name", text));
  return Binding{Binding::Asset{std::string(head), std::move(field)}};
}

std::string number_text(double number) {
  if (number == 0)
    return std::signbit(number) ? "-0.0" : "0.0";
  char buffer[64];
  // Shortest round-trip digits in scientific form: "d.ddde+XX".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  std::string_view sci(buffer, end);
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.remove_prefix(1);
  }
  auto e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.')
      digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = sci.substr(e + 1);
  if (exp_text.front() == '+')
    exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  if (exponent >= -5 && exponent <= 15) {
    if (exponent < 0)
      return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
      return sign + digits + std::string(whole - digits.size(), '0') + ".0";
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  std::string mantissa = digits.size() == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
  return fmt::format("{}{}e{}{}", sign, mantissa, exponent < 0 ? '-' : '+',
                     exponent < 0 ? -exponent : exponent);
}

namespace {

// Lists flatten into one run of items, so the form gathers leaf texts and joins them.
struct TextForm {
  const Value::FactLookUp& fact_value;
  std::set<std::string> following;  // keys being followed, so facts that bind in a cycle end
  std::vector<std::string> items;

  void add(const Value& value) {
    if (auto* list = std::get_if<Value::List>(&value.v)) {
      for (const auto& item : *list)
        add(item);
      return;
    }
    if (auto* binding = std::get_if<Binding>(&value.v)) {
      std::string key = binding->key();
      const Value* fact = fact_value && !following.contains(key) ? fact_value(key) : nullptr;
      if (!fact) {
        items.emplace_back();
        return;
      }
      following.insert(key);
      add(*fact);
      following.erase(key);
      return;
    }
    items.push_back(leaf_text(value));
  }

  static std::string leaf_text(const Value& value) {
    if (std::holds_alternative<Value::Null>(value.v))
      return "none";
    if (auto* b = std::get_if<bool>(&value.v))
      return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&value.v))
      return *s;
    return std::visit(
        [](auto x) -> std::string {
          if constexpr (std::is_same_v<decltype(x), double>) {
            return number_text(x);
          } else {
            return std::to_string(x);
          }
        },
        std::get<Value::Number>(value.v));
  }
};

}  // namespace

std::expected<Value, std::string> Value::from_json(const json::Value& json) {
  switch (json.type()) {
    case json::Value::Type::Null:
      return Value{Null{}};
    case json::Value::Type::Bool:
      return Value{*json.as_bool()};
    case json::Value::Type::Uint:
      return Value{Number{*json.as_u64()}};
    case json::Value::Type::Int:
      return Value{Number{*json.as_i64()}};
    case json::Value::Type::Double:
      return Value{Number{*json.as_f64()}};
    case json::Value::Type::String:
      return Value{*json.as_string()};
    case json::Value::Type::Array: {
      List list;
      list.reserve(json.as_array()->size());
      for (const auto& item : *json.as_array()) {
        auto converted = from_json(item);
        if (!converted)
          return converted;
        list.push_back(std::move(*converted));
      }
      return Value{std::move(list)};
    }
    case json::Value::Type::Object: {
      const auto& members = *json.as_object();
      if (members.size() == 1 && members.front().first == "@" && members.front().second.is_string()) {
        auto binding = parse_binding(*members.front().second.as_string());
        if (!binding)
          return std::unexpected(std::move(binding.error()));
        return Value{std::move(*binding)};
      }
      return std::unexpected(std::string("a value is a literal or a binding, not an object"));
    }
  }
  return std::unexpected(std::string("a value is a literal or a binding, not an object"));
}

json::Value Value::to_json() const {
  struct ToJson {
    json::Value operator()(const Null&) const { return json::Value(); }
    json::Value operator()(bool b) const { return json::Value(b); }
    json::Value operator()(const Number& n) const {
      return std::visit([](auto x) { return json::Value(x); }, n);
    }
    json::Value operator()(const std::string& s) const { return json::Value(s); }
    json::Value operator()(const List& list) const {
      json::Value::Array items;
      items.reserve(list.size());
      for (const auto& item : list)
        items.push_back(item.to_json());
      return json::Value(std::move(items));
    }
    json::Value operator()(const Binding& b) const {
      json::Value::Object members;
      members.emplace_back("@", json::Value(b.key()));
      return json::Value(std::move(members));
    }
  };
  return std::visit(ToJson{}, v);
}

std::string Value::text(const FactLookUp& fact_value) const {
  TextForm form{fact_value, {}, {}};
  form.add(*this);
  std::string out;
  for (std::size_t i = 0; i < form.items.size(); ++i) {
    if (i)
      out += ", ";
    out += form.items[i];
  }
  return out;
}

}  // namespace core_views_ui

namespace {

// A buffered copy keeps every member of an object; the conversion sees the value as a parsed
// tree does, with a key given twice holding its first place and its last value.
json::Value merged(const json::Value& v) {
  if (const auto* items = v.as_array()) {
    json::Value::Array out;
    out.reserve(items->size());
    for (const auto& item : *items)
      out.push_back(merged(item));
    return json::Value(std::move(out));
  }
  if (const auto* members = v.as_object()) {
    json::Value::Object out;
    for (const auto& [key, item] : *members) {
      auto same = std::find_if(out.begin(), out.end(), [&key](const auto& m) { return m.first == key; });
      if (same != out.end())
        same->second = merged(item);
      else
        out.emplace_back(key, merged(item));
    }
    return json::Value(std::move(out));
  }
  return v;
}

bool has_object(const json::Value& v) {
  if (v.is_object())
    return true;
  if (const auto* items = v.as_array())
    return std::any_of(items->begin(), items->end(), has_object);
  return false;
}

}  // namespace

bool json::Codec<core_views_ui::Value>::read(Reader& r, core_views_ui::Value& out) {
  json::Value tree;
  if (!r.read_value(tree))
    return false;
  auto converted = core_views_ui::Value::from_json(tree);
  if (!converted)
    return r.fail(std::move(converted.error()));
  out = std::move(*converted);
  return true;
}

bool json::Codec<core_views_ui::Value>::read(ValueReader& c, const Value& v, core_views_ui::Value& out) {
  auto converted = c.mode() == ValueReader::Mode::Buffered && has_object(v)
                       ? core_views_ui::Value::from_json(merged(v))
                       : core_views_ui::Value::from_json(v);
  if (!converted)
    return c.fail(std::move(converted.error()));
  out = std::move(*converted);
  return true;
}

void json::Codec<core_views_ui::Value>::write(Writer& w, const core_views_ui::Value& v) {
  w.value(v.to_json());
}
