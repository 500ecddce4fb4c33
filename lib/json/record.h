#pragma once

// Records, enumerations and tagged unions, each declared once as data; one generic reader and
// writer serves them all. See json.h for how they are declared.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "lib/base/check.h"
#include "lib/json/codec.h"

namespace json {

template <class T>
class Record;
template <class E>
class Enum;
template <class V>
class Union;

template <class T>
concept VariantType = requires(T& t) {
  []<class... A>(std::variant<A...>&) {}(t);
};
template <class T>
concept EnumType = std::is_enum_v<T>;
template <class T>
concept RecordType = std::is_class_v<T> && !VariantType<T>;

// The one description of a type, written once per type (usually in its .cpp):
//   template <> const json::Record<Who>& json::describe() { static const auto r = ...; return r; }
template <class T>
requires RecordType<T>
const Record<T>& describe();
template <class T>
requires EnumType<T>
const Enum<T>& describe();
template <class T>
requires VariantType<T>
const Union<T>& describe();

enum class Presence : std::uint8_t {
  Required,   // a missing key fails with "missing field"; needed in the array form
  Optional,   // std::optional member: a missing key reads as none; needed in the array form
  Defaulted,  // a missing key, or an array form that ends before it, keeps the default
};

namespace detail {

// Joins names as the failure texts list them: "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string one_of(const std::vector<std::string_view>& names);
std::string unknown_field(std::string_view key, const std::vector<std::string_view>& keys);
std::string unknown_variant(std::string_view name, const std::vector<std::string_view>& names);
std::string length_text(std::string_view expecting, std::size_t fields);

}  // namespace detail

template <class T>
class Record {
 public:
  // Named as failure texts name it: "struct {name}".
  explicit Record(std::string_view name) : expecting_(fmt::format("struct {}", name)) {}

  // Fields in declared order (the order of the array form). `K` replaces the member's codec.
  template <class K = void, class M>
  Record& required(std::string_view key, M T::*member) {
    return add<K>(key, member, Presence::Required);
  }
  template <class K = void, class M>
  Record& optional(std::string_view key, std::optional<M> T::*member) {
    return add<K>(key, member, Presence::Optional);
  }
  // Missing, the member keeps the value it has in a default-constructed T.
  template <class K = void, class M>
  Record& defaulted(std::string_view key, M T::*member) {
    return add<K>(key, member, Presence::Defaulted);
  }
  // Missing, the member takes `fallback`.
  template <class K = void, class M>
  Record& defaulted(std::string_view key, M T::*member, std::type_identity_t<M> fallback) {
    add<K>(key, member, Presence::Defaulted);
    auto& f = fields_.back();
    f.fallback = std::make_shared<const M>(std::move(fallback));
    f.reset = [](T& obj, const Field& self) {
      obj.*self.template member<M>() = *static_cast<const M*>(self.fallback.get());
    };
    mark(fields_.size() - 1);
    return *this;
  }
  // A defaulted field that writing leaves out when it equals its type's default value (an absent
  // optional, an empty text or list, false, 0, a record equal to a fresh one).
  template <class K = void, class M>
  Record& omittable(std::string_view key, M T::*member) {
    add<K>(key, member, Presence::Defaulted);
    fields_.back().omit = [](const T& obj, const Field& self) {
      return obj.*self.template member<M>() == M{};
    };
    return *this;
  }
  // Writing leaves the field declared last out when `test` answers true for the record.
  Record& omit_when(bool (*test)(const T&)) {
    auto& f = fields_.back();
    f.omit_test = test;
    f.omit = [](const T& obj, const Field& self) { return self.omit_test(obj); };
    return *this;
  }
  // Unknown keys fail with "unknown field" instead of being skipped.
  Record& refuse_unknown() {
    refuse_unknown_ = true;
    return *this;
  }
  // Replaces "struct {name}" (for instance "struct variant Live::Message").
  Record& expecting(std::string text) {
    expecting_ = std::move(text);
    return *this;
  }

  const std::string& expecting() const { return expecting_; }
  std::size_t size() const { return fields_.size(); }

  // Gives every defaulted field the value a record without that key would read.
  void fill_defaults(T& v) const {
    for (std::size_t w = 0; w < resets_.size(); ++w) {
      for (std::uint64_t left = resets_[w]; left; left &= left - 1) {
        const Field& f = fields_[w * 64 + static_cast<std::size_t>(__builtin_ctzll(left))];
        f.reset(v, f);
      }
    }
  }

  bool read(Reader& r, T& out) const;
  bool read(ValueReader& c, const Value& v, T& out) const;
  // The rest of an object or array whose first member or element (a union's tag `tag`) the caller
  // has taken: the tag met again is a duplicate field.
  bool read_rest_of_object(Reader& r, T& out, std::string_view tag) const {
    return read_object(r, out, false, tag);
  }
  bool read_rest_of_array(Reader& r, T& out) const { return read_array(r, out, false); }
  void write(Writer& w, const T& v) const;
  // The members alone, for a union that writes its tag first.
  void write_fields(Writer& w, const T& v) const;

 private:
  struct Field {
    std::string key;
    Presence presence = Presence::Required;
    bool (*read_text)(Reader&, T&, const Field&) = nullptr;
    bool (*read_value)(ValueReader&, const Value&, T&, const Field&) = nullptr;
    void (*write)(Writer&, const T&, const Field&) = nullptr;
    void (*reset)(T&, const Field&) = nullptr;
    // Writing leaves the member out when this answers true (`omit_default`, `omit_when`).
    bool (*omit)(const T&, const Field&) = nullptr;
    bool (*omit_test)(const T&) = nullptr;
    std::shared_ptr<const void> fallback;
    alignas(16) unsigned char pointer[16] = {};

    template <class M>
    M T::*member() const {
      M T::*m;
      std::memcpy(&m, pointer, sizeof m);
      return m;
    }
  };

  template <class K, class M>
  Record& add(std::string_view key, M T::*member, Presence presence) {
    using Kind = std::conditional_t<std::is_void_v<K>, Codec<M>, K>;
    static_assert(sizeof(member) <= sizeof(Field::pointer));
    Field f;
    f.key = std::string(key);
    f.presence = presence;
    std::memcpy(f.pointer, &member, sizeof member);
    f.read_text = [](Reader& r, T& obj, const Field& self) {
      return Kind::read(r, obj.*self.template member<M>());
    };
    f.read_value = [](ValueReader& c, const Value& v, T& obj, const Field& self) {
      return Kind::read(c, v, obj.*self.template member<M>());
    };
    f.write = [](Writer& w, const T& obj, const Field& self) {
      Kind::write(w, obj.*self.template member<M>());
    };
    if constexpr (std::is_void_v<K> && RecordType<M> && requires { Codec<M>::described; }) {
      // A nested record left out takes the defaults its own description gives.
      if (presence == Presence::Defaulted) {
        f.reset = [](T& obj, const Field& self) {
          describe<M>().fill_defaults(obj.*self.template member<M>());
        };
      }
    }
    // Mistakes in a description show at start-up, not as a field that never reads.
    BASE_CHECK(fields_.size() < kMaxFields) << expecting_ << ": too many fields";
    BASE_CHECK(find(key, 0) < 0) << expecting_ << ": key `" << key << "` declared twice";
    fields_.push_back(std::move(f));
    index_keys();
    mark(fields_.size() - 1);
    return *this;
  }

  // Notes whether a field left out fails or takes a default, so that settling an object visits
  // only those fields.
  void mark(std::size_t i) {
    const Field& f = fields_[i];
    if (f.presence == Presence::Required || f.reset)
      settled_[i / 64] |= std::uint64_t{1} << (i % 64);
    if (f.presence == Presence::Defaulted && f.reset)
      resets_[i / 64] |= std::uint64_t{1} << (i % 64);
  }

  static constexpr std::size_t kMaxFields = 256;
  using Seen = std::array<std::uint64_t, kMaxFields / 64>;

  // Keys are looked up on every member read: the field after the last one met comes first (members
  // mostly arrive in declared order), then an open-addressing table over the keys.
  static std::size_t key_hash(std::string_view key) {
    const std::size_t n = key.size();
    if (n == 0)
      return 0;
    const auto at = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(key[i]));
    };
    return n * 0x9E37u ^ at(0) * 31u ^ at(n - 1) * 131u ^ at(n / 2) * 7u;
  }
  static bool same(const std::string& k, std::string_view key) {
    return k.size() == key.size() && detail::same_bytes(k.data(), key.data(), key.size());
  }
  void index_keys() {
    std::size_t size = 8;
    while (size < fields_.size() * 2)
      size *= 2;
    slots_.assign(size, kNoSlot);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      std::size_t s = key_hash(fields_[i].key) & (size - 1);
      while (slots_[s] != kNoSlot)
        s = (s + 1) & (size - 1);
      slots_[s] = static_cast<std::uint16_t>(i);
    }
  }
  int find(std::string_view key, std::size_t hint) const {
    if (hint < fields_.size() && same(fields_[hint].key, key))
      return static_cast<int>(hint);
    if (slots_.empty())
      return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = key_hash(key) & mask;; s = (s + 1) & mask) {
      const std::uint16_t i = slots_[s];
      if (i == kNoSlot)
        return -1;
      if (same(fields_[i].key, key))
        return i;
    }
  }
  std::vector<std::string_view> keys() const {
    std::vector<std::string_view> out;
    for (const auto& f : fields_)
      out.push_back(f.key);
    return out;
  }
  // Marks a field as met, failing when it was met before in this object.
  template <class Fail>
  bool take(Seen& seen, std::size_t index, std::size_t& hint, Fail&& fail) const {
    auto& word = seen[index / 64];
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if (word & bit)
      return fail(fmt::format("duplicate field `{}`", fields_[index].key));
    word |= bit;
    hint = index + 1;
    return true;
  }
  template <class Fail>
  bool settle(const Seen& seen, T& out, Fail&& fail) const {
    for (std::size_t w = 0; w * 64 < fields_.size(); ++w) {
      for (std::uint64_t left = settled_[w] & ~seen[w]; left; left &= left - 1) {
        const Field& f = fields_[w * 64 + static_cast<std::size_t>(__builtin_ctzll(left))];
        if (f.presence == Presence::Required)
          return fail(fmt::format("missing field `{}`", f.key));
        f.reset(out, f);
      }
    }
    return true;
  }
  template <class Fail>
  bool ended_early(std::size_t from, T& out, Fail&& fail) const {
    for (std::size_t i = from; i < fields_.size(); ++i) {
      const Field& f = fields_[i];
      if (f.presence != Presence::Defaulted) {
        return fail(fmt::format("invalid length {}, expected {}", i,
                                detail::length_text(expecting_, fields_.size())));
      }
      if (f.reset)
        f.reset(out, f);
    }
    return true;
  }
  bool read_object(Reader& r, T& out, bool first = true, std::string_view tag = {}) const;
  bool read_array(Reader& r, T& out, bool first = true) const;

  std::string expecting_;
  std::vector<Field> fields_;
  static constexpr std::uint16_t kNoSlot = 0xFFFF;
  std::vector<std::uint16_t> slots_;
  Seen settled_{};
  // The defaulted fields that a missing key resets (fill_defaults visits only these).
  Seen resets_{};
  bool refuse_unknown_ = false;
};

template <class T>
bool Record<T>::read(Reader& r, T& out) const {
  const int c = r.peek_ws();
  if (c == '{')
    return r.in_object([&] { return read_object(r, out); });
  if (c == '[')
    return r.in_array([&] { return read_array(r, out); });
  return r.invalid_type(expecting_);
}

template <class T>
bool Record<T>::read_object(Reader& r, T& out, bool first, std::string_view tag) const {
  Seen seen{};
  std::size_t hint = 0;
  const auto fail = [&](std::string m) { return r.fail(std::move(m)); };
  const bool ok = r.members(
      [&](std::string_view key) {
        const int i = find(key, hint);
        if (i < 0) {
          if (tag.data() && key == tag)
            return r.fail(fmt::format("duplicate field `{}`", tag));
          if (refuse_unknown_)
            return r.fail(detail::unknown_field(key, keys()));
          return r.colon() && r.skip_value();
        }
        const Field& f = fields_[static_cast<std::size_t>(i)];
        return take(seen, static_cast<std::size_t>(i), hint, fail) && r.colon() && f.read_text(r, out, f);
      },
      first);
  return ok && settle(seen, out, fail);
}

template <class T>
bool Record<T>::read_array(Reader& r, T& out, bool first) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const int k = r.next_element(first);
    if (k < 0)
      return false;
    if (k == 0)
      return ended_early(i, out, [&](std::string m) { return r.fail(std::move(m)); });
    const Field& f = fields_[i];
    if (!f.read_text(r, out, f))
      return false;
  }
  return true;
}

template <class T>
bool Record<T>::read(ValueReader& c, const Value& v, T& out) const {
  const std::string_view skip_key = std::exchange(c.skip_key, std::string_view());
  const std::size_t skip_elements = std::exchange(c.skip_elements, 0);
  if (const auto* members = v.as_object()) {
    Seen seen{};
    std::size_t hint = 0;
    const auto fail = [&](std::string m) { return c.fail(std::move(m)); };
    for (const auto& [key, item] : *members) {
      if (skip_key.data() && key == skip_key)
        continue;
      const int i = find(key, hint);
      if (i < 0) {
        if (refuse_unknown_)
          return c.fail(detail::unknown_field(key, keys()));
        continue;
      }
      const Field& f = fields_[static_cast<std::size_t>(i)];
      if (!take(seen, static_cast<std::size_t>(i), hint, fail) || !f.read_value(c, item, out, f))
        return false;
    }
    return settle(seen, out, fail);
  }
  if (const auto* items = v.as_array()) {
    const std::size_t skip = std::min(skip_elements, items->size());
    const std::size_t length = items->size() - skip;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (i == length)
        return ended_early(i, out, [&](std::string m) { return c.fail(std::move(m)); });
      const Field& f = fields_[i];
      if (!f.read_value(c, (*items)[skip + i], out, f))
        return false;
    }
    if (length > fields_.size())
      return c.too_long(length, fields_.size());
    return true;
  }
  return c.invalid_type(v, expecting_);
}

template <class T>
void Record<T>::write_fields(Writer& w, const T& v) const {
  for (const auto& f : fields_) {
    if (f.omit && f.omit(v, f))
      continue;
    w.key(f.key);
    f.write(w, v, f);
  }
}

template <class T>
void Record<T>::write(Writer& w, const T& v) const {
  w.begin_object();
  write_fields(w, v);
  w.end_object();
}

// An enumeration read from one of its spellings: a string, or an object whose only key is the
// spelling with null as its value.
template <class E>
class Enum {
 public:
  explicit Enum(std::string_view name) : name_(name) {}

  Enum& value(E v, std::string_view spelling) {
    values_.emplace_back(v, std::string(spelling));
    return *this;
  }
  // A further spelling that reads as `v` and stands in the failure texts' list; never written.
  Enum& alias(E v, std::string_view spelling) {
    values_.emplace_back(v, std::string(spelling));
    aliases_.push_back(values_.size() - 1);
    return *this;
  }

  const std::string& name() const { return name_; }
  std::optional<E> find(std::string_view spelling) const {
    for (const auto& [v, s] : values_)
      if (s == spelling)
        return v;
    return std::nullopt;
  }
  std::string_view spelling(E v) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (values_[i].first == v && std::find(aliases_.begin(), aliases_.end(), i) == aliases_.end())
        return values_[i].second;
    return {};
  }

  bool read(Reader& r, E& out) const {
    switch (r.peek_ws()) {
      case '"':
        return read_spelling(r, out);
      case '{': {
        if (!r.enter())
          return false;
        r.bump();
        const bool ok = read_object(r, out);
        r.leave();
        return ok;
      }
      case -1:
        return r.fail_eof_value();
      default:
        return r.fail_at_next("expected value");
    }
  }

  bool read(ValueReader& c, const Value& v, E& out) const {
    // A spelling alone, or an object of one member whose key is the spelling and whose value is
    // the unit (null; a buffered copy also takes an empty object).
    const std::string* spelling = v.as_string();
    const Value* unit = nullptr;
    if (const auto* members = v.as_object()) {
      if (members->size() != 1)
        return c.invalid_value(v, "map with a single key");
      spelling = &members->front().first;
      unit = &members->front().second;
    } else if (!spelling) {
      return c.invalid_type(v, "string or map");
    }
    const auto found = find(*spelling);
    if (!found)
      return c.fail(detail::unknown_variant(*spelling, spellings()));
    out = *found;
    if (unit && !unit->is_null()) {
      const auto* members = unit->as_object();
      if (!members || !members->empty() || c.mode() != ValueReader::Mode::Buffered)
        return c.invalid_type(*unit, "unit");
    }
    return true;
  }

  void write(Writer& w, E v) const { w.string(spelling(v)); }

 private:
  std::vector<std::string_view> spellings() const {
    std::vector<std::string_view> out;
    for (const auto& [v, s] : values_)
      out.push_back(s);
    return out;
  }
  bool read_spelling(Reader& r, E& out) const {
    std::string text;
    if (!r.read_string(text, "variant identifier"))
      return false;
    const auto found = find(text);
    if (!found)
      return r.fail_here(detail::unknown_variant(text, spellings()));
    out = *found;
    return true;
  }
  bool read_object(Reader& r, E& out) const {
    // The one key names the value; what cannot begin a key fails as it would in any object.
    const int first = r.peek_ws();
    if (first < 0)
      return r.fail_at_next("EOF while parsing an object");
    if (first != '"' && first != '}')
      return r.fail_at_next("key must be a string");
    if (!read_spelling(r, out) || !r.colon())
      return false;
    bool was_null = false;
    if (r.peek_ws() != 'n')
      return r.invalid_type("unit");
    if (!r.take_null(was_null))
      return false;
    const int c = r.peek_ws();
    if (c == '}') {
      r.bump();
      return true;
    }
    if (c < 0)
      return r.fail_here("EOF while parsing an object");
    return r.fail_here("expected value");
  }

  std::string name_;
  std::vector<std::pair<E, std::string>> values_;
  std::vector<std::size_t> aliases_;
};

// An internally tagged union: a std::variant of records told apart by the value under one tag
// key, which may stand anywhere among the members (object form) or come first (array form). The
// other members are buffered and then read as the chosen variant's record.
template <class V>
class Union {
 public:
  Union(std::string_view name, std::string_view tag)
      : tag_(tag), expecting_(fmt::format("internally tagged enum {}", name)) {}

  // The variant A (an alternative of V, itself a described record) under the tag value `value`.
  template <class A>
  Union& variant(std::string_view value) {
    Alternative alt;
    alt.value = std::string(value);
    alt.index = V(std::in_place_type<A>).index();
    alt.read = [](ValueReader& c, const Value& content, V& out) {
      return Codec<A>::read(c, content, out.template emplace<A>());
    };
    alt.write_fields = [](Writer& w, const V& v) { describe<A>().write_fields(w, std::get<A>(v)); };
    alt.read_rest_of_object = [](Reader& r, V& out, std::string_view tag) {
      return describe<A>().read_rest_of_object(r, out.template emplace<A>(), tag);
    };
    alt.read_rest_of_array = [](Reader& r, V& out) {
      return describe<A>().read_rest_of_array(r, out.template emplace<A>());
    };
    alternatives_.push_back(std::move(alt));
    return *this;
  }
  Union& expecting(std::string text) {
    expecting_ = std::move(text);
    return *this;
  }
  // From JSON text, a tag that comes first (as the writer puts it) is followed by the variant's
  // members read straight into its record, without buffering them; their failures then carry
  // their own positions, and an array form too long ends in "trailing characters". A tag that
  // comes later is read as before.
  Union& direct() {
    direct_ = true;
    return *this;
  }
  // From JSON text too, the tag may be the variant's index (as from a parsed value).
  Union& index_tags() {
    index_tags_ = true;
    return *this;
  }

  const std::string& tag() const { return tag_; }

  bool read(Reader& r, V& out) const {
    const int c = r.peek_ws();
    if (c != '{' && c != '[')
      return r.invalid_type(expecting_);
    std::size_t chosen = kNone;
    Value content;
    const auto missing = [&] { return r.fail(fmt::format("missing field `{}`", tag_)); };
    if (direct_)
      return read_direct(r, out, c == '{');
    if (c == '{') {
      Value::Object members;
      const bool ok = r.in_object([&] {
        return r.members([&](std::string_view key) { return buffer_member(r, key, members, chosen); }) &&
               (chosen != kNone || missing());
      });
      if (!ok)
        return false;
      content = Value(std::move(members));
    } else {
      Value::Array items;
      const bool ok = r.in_array([&] {
        bool first = true;
        const int k = r.next_element(first);
        if (k == 0)
          return missing();
        if (k < 0 || !read_tag(r, chosen))
          return false;
        return r.elements([&] { return r.read_value(items.emplace_back(), true); }, first);
      });
      if (!ok)
        return false;
      content = Value(std::move(items));
    }
    ValueReader buffered(ValueReader::Mode::Buffered);
    if (alternatives_[chosen].read(buffered, content, out))
      return true;
    return r.fail(buffered.error().message());
  }

  bool read(ValueReader& c, const Value& v, V& out) const {
    std::size_t chosen = kNone;
    if (const auto* members = v.as_object()) {
      for (const auto& [key, item] : *members) {
        if (key != tag_)
          continue;
        if (chosen != kNone)
          return c.fail(fmt::format("duplicate field `{}`", tag_));
        if (!read_tag(c, item, chosen))
          return false;
      }
      if (chosen == kNone)
        return c.fail(fmt::format("missing field `{}`", tag_));
      c.skip_key = tag_;
    } else if (const auto* items = v.as_array()) {
      if (items->empty())
        return c.fail(fmt::format("missing field `{}`", tag_));
      if (!read_tag(c, items->front(), chosen))
        return false;
      c.skip_elements = 1;
    } else {
      return c.invalid_type(v, expecting_);
    }
    const bool ok = alternatives_[chosen].read(c, v, out);
    c.skip_key = {};
    c.skip_elements = 0;
    return ok;
  }

  void write(Writer& w, const V& v) const {
    for (const auto& alt : alternatives_) {
      if (alt.index != v.index())
        continue;
      w.begin_object();
      w.key(tag_).string(alt.value);
      alt.write_fields(w, v);
      w.end_object();
      return;
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Alternative {
    std::string value;
    std::size_t index = 0;
    bool (*read)(ValueReader&, const Value&, V&) = nullptr;
    void (*write_fields)(Writer&, const V&) = nullptr;
    bool (*read_rest_of_object)(Reader&, V&, std::string_view) = nullptr;
    bool (*read_rest_of_array)(Reader&, V&) = nullptr;
  };

  // One member of an object read before its variant is known: the tag, or a member kept whole.
  bool buffer_member(Reader& r, std::string_view key, Value::Object& members, std::size_t& chosen) const {
    if (key != tag_) {
      std::string owned(key);
      return r.colon() && r.read_value(members.emplace_back(std::move(owned), Value()).second, true);
    }
    if (chosen != kNone)
      return r.fail(fmt::format("duplicate field `{}`", tag_));
    return r.colon() && read_tag(r, chosen);
  }

  // The members after a leading tag go straight to the variant; otherwise they are buffered.
  bool read_direct(Reader& r, V& out, bool object) const {
    std::size_t chosen = kNone;
    if (!object) {
      return r.in_array([&] {
        bool first = true;
        const int k = r.next_element(first);
        if (k == 0)
          return r.fail(fmt::format("missing field `{}`", tag_));
        if (k < 0 || !read_tag(r, chosen))
          return false;
        return alternatives_[chosen].read_rest_of_array(r, out);
      });
    }
    Value::Object members;
    bool buffered = false;
    const bool ok = r.in_object([&] {
      bool first = true;
      std::string_view key;
      const int k = r.next_key(first, key);
      if (k < 0)
        return false;
      if (k == 1 && key == tag_) {
        if (!r.colon() || !read_tag(r, chosen))
          return false;
        return alternatives_[chosen].read_rest_of_object(r, out, tag_);
      }
      buffered = true;
      const auto member = [&](std::string_view name) { return buffer_member(r, name, members, chosen); };
      if (k == 1 && !member(key))
        return false;
      return r.members(member, k == 0) &&
             (chosen != kNone || r.fail(fmt::format("missing field `{}`", tag_)));
    });
    if (!ok || !buffered)
      return ok;
    ValueReader c(ValueReader::Mode::Buffered);
    if (alternatives_[chosen].read(c, Value(std::move(members)), out))
      return true;
    return r.fail(c.error().message());
  }

  std::vector<std::string_view> values() const {
    std::vector<std::string_view> out;
    for (const auto& alt : alternatives_)
      out.push_back(alt.value);
    return out;
  }
  std::size_t lookup(std::string_view value) const {
    for (std::size_t i = 0; i < alternatives_.size(); ++i)
      if (alternatives_[i].value == value)
        return i;
    return kNone;
  }
  bool read_tag(Reader& r, std::size_t& chosen) const {
    if (index_tags_ && r.peek_ws() >= '0' && r.peek() <= '9') {
      std::uint64_t index = 0;
      if (!Codec<std::uint64_t>::read(r, index))
        return false;
      if (index >= alternatives_.size()) {
        return r.fail_here(fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}",
                                       index, alternatives_.size()));
      }
      chosen = static_cast<std::size_t>(index);
      return true;
    }
    std::string value;
    if (!r.read_string(value, "variant identifier"))
      return false;
    chosen = lookup(value);
    if (chosen == kNone)
      return r.fail_here(detail::unknown_variant(value, values()));
    return true;
  }
  bool read_tag(ValueReader& c, const Value& v, std::size_t& chosen) const {
    if (const auto* s = v.as_string()) {
      chosen = lookup(*s);
      if (chosen == kNone)
        return c.fail(detail::unknown_variant(*s, values()));
      return true;
    }
    if (const auto index = v.as_u64(); index && v.type() == Value::Type::Uint) {
      if (*index >= alternatives_.size()) {
        return c.invalid_value(v, fmt::format("variant index 0 <= i < {}", alternatives_.size()));
      }
      chosen = static_cast<std::size_t>(*index);
      return true;
    }
    return c.invalid_type(v, "variant identifier");
  }

  std::string tag_;
  std::string expecting_;
  std::vector<Alternative> alternatives_;
  bool direct_ = false;
  bool index_tags_ = false;
};

// Described types read and write through their description.
template <class T, class>
struct Codec {
  static constexpr bool described = true;
  // A present value is read into a fresh record: fields it leaves out take the
  // record's own defaults, not what the member held before (a member may start
  // out holding non-empty defaults of its owner).
  static bool read(Reader& r, T& out) {
    renew(out);
    return describe<T>().read(r, out);
  }
  // For a record that was just default-constructed (a new list element, an emplaced optional).
  static bool read_fresh(Reader& r, T& out) { return describe<T>().read(r, out); }
  static bool read(ValueReader& c, const Value& v, T& out) {
    renew(out);
    return describe<T>().read(c, v, out);
  }
  static void write(Writer& w, const T& v) { describe<T>().write(w, v); }

 private:
  // A fresh record in place: for a wide record of optional members, ending the old one and making a
  // new one costs a fraction of assigning a temporary (which visits every member three times).
  static void renew(T& out) {
    if constexpr (std::is_nothrow_default_constructible_v<T>) {
      std::destroy_at(&out);
      std::construct_at(&out);
    } else {
      out = T{};
    }
  }
};

// A record as it reads when every defaulted field is left out.
template <class T>
T defaults() {
  T v{};
  describe<T>().fill_defaults(v);
  return v;
}

}  // namespace json
