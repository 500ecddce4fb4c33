#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace ui {

// The id of an element: a name, a name with an index, an integer, a child name
// of another id, or the source location of the call that made it. Ids of
// different kinds never collide, and `debug()` names the kind.
class ElementId {
 public:
  enum class Kind : std::uint8_t { Name, Integer, NamedInteger, Child, Location };

  ElementId(const char* name) : ElementId(std::string_view(name)) {}         // NOLINT: ids read like names
  ElementId(std::string_view name);                                          // NOLINT
  ElementId(const std::string& name) : ElementId(std::string_view(name)) {}  // NOLINT
  ElementId(std::int64_t n);                                                 // NOLINT
  ElementId(int n) : ElementId(static_cast<std::int64_t>(n)) {}              // NOLINT
  ElementId(std::string_view name, std::int64_t index);
  static ElementId child(const ElementId& parent, std::string_view name);
  static ElementId location(std::source_location where = std::source_location::current());

  Kind kind() const { return kind_; }
  std::uint64_t hash() const { return hash_; }
  std::string debug() const;
  bool operator==(const ElementId& o) const;

 private:
  ElementId() = default;
  Kind kind_ = Kind::Name;
  std::string name_;
  std::int64_t number_ = 0;
  std::shared_ptr<const ElementId> parent_;
  std::uint64_t hash_ = 0;
};

}  // namespace ui
