#include "lib/ui/element_id.h"

#include <functional>

namespace ui {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

std::uint64_t hash_str(std::string_view s) {
  return std::hash<std::string_view>()(s);
}

}  // namespace

ElementId::ElementId(std::string_view name) : kind_(Kind::Name), name_(name) {
  hash_ = mix(static_cast<std::uint64_t>(kind_), hash_str(name_));
}

ElementId::ElementId(std::int64_t n) : kind_(Kind::Integer), number_(n) {
  hash_ = mix(static_cast<std::uint64_t>(kind_), static_cast<std::uint64_t>(n));
}

ElementId::ElementId(std::string_view name, std::int64_t index)
    : kind_(Kind::NamedInteger), name_(name), number_(index) {
  hash_ = mix(mix(static_cast<std::uint64_t>(kind_), hash_str(name_)), static_cast<std::uint64_t>(index));
}

ElementId ElementId::child(const ElementId& parent, std::string_view name) {
  ElementId id;
  id.kind_ = Kind::Child;
  id.name_ = name;
  id.parent_ = std::make_shared<const ElementId>(parent);
  id.hash_ = mix(mix(static_cast<std::uint64_t>(id.kind_), parent.hash_), hash_str(name));
  return id;
}

ElementId ElementId::location(std::source_location where) {
  ElementId id;
  id.kind_ = Kind::Location;
  id.name_ = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
             std::to_string(where.column());
  id.hash_ = mix(static_cast<std::uint64_t>(id.kind_), hash_str(id.name_));
  return id;
}

std::string ElementId::debug() const {
  switch (kind_) {
    case Kind::Name:
      return "Name(\"" + name_ + "\")";
    case Kind::Integer:
      return "Integer(" + std::to_string(number_) + ")";
    case Kind::NamedInteger:
      return "NamedInteger(\"" + name_ + "\", " + std::to_string(number_) + ")";
    case Kind::Child:
      return "Child(" + parent_->debug() + ", \"" + name_ + "\")";
    case Kind::Location:
      return "Location(" + name_ + ")";
  }
  return {};
}

bool ElementId::operator==(const ElementId& o) const {
  if (hash_ != o.hash_ || kind_ != o.kind_ || name_ != o.name_ || number_ != o.number_)
    return false;
  if (kind_ == Kind::Child)
    return *parent_ == *o.parent_;
  return true;
}

}  // namespace ui
