#pragma once
// A word-processing package: part names (no leading "/") to immutable shared bytes, in byte-wise
// name order; the content-type table and the relationships of a part are read from their parts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/docx/error.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

using PartBytes = std::shared_ptr<const std::string>;

struct PackageLimits {
  static constexpr std::size_t kParts = 20'000;
  static constexpr std::uint64_t kPartBytes = 268'435'456;
  static constexpr std::uint64_t kTotalBytes = 536'870'912;
  static constexpr std::uint64_t kFirstBuffer = 16'777'216;
};

class Package {
 public:
  static DocxResult<Package> from_zip(std::string_view bytes);

  void insert(std::string name, PartBytes bytes) { parts_[std::move(name)] = std::move(bytes); }
  // Exact name first (leading "/" removed), then the first name equal under ASCII case folding.
  PartBytes part(std::string_view name) const;
  // None when absent; else the parsed part or the parser's error.
  std::optional<DocxResult<XmlElement>> xml_part(std::string_view name, bool strict = false) const;
  const std::map<std::string, PartBytes, std::less<>>& parts() const { return parts_; }
  std::size_t size() const { return parts_.size(); }

 private:
  std::map<std::string, PartBytes, std::less<>> parts_;
};

struct Relationship {
  std::string id, type, target;
  bool external = false;
  bool operator==(const Relationship&) const = default;
};

struct Relationships {
  std::vector<Relationship> list;
  // The first internal relationship whose type matches; an external match ends the search.
  const Relationship* by_type(std::string_view type) const;
  const Relationship* by_id(std::string_view id) const;
  std::string add(std::string_view type, std::string_view target, bool external);
  std::string to_xml() const;
};

// The relationships part of a part ("" for the package itself).
std::string rels_part_name(std::string_view part);
// An internal target resolved against its source part into a part name.
std::string resolve_target(std::string_view source, std::string_view target);
Relationships read_rels(const Package& package, std::string_view part);
// The Target text that reaches `target` from a relationship of `source`.
std::string relative_part_path(std::string_view source, std::string_view target);
// Equal types, or equal after their last "/" (so Strict types select the transitional parts).
bool rel_type_matches(std::string_view type, std::string_view expected);

class ContentTypes {
 public:
  static ContentTypes read(const Package& package);
  std::optional<std::string> content_type_of(std::string_view part) const;

 private:
  std::map<std::string, std::string, std::less<>> overrides_, defaults_;
};

}  // namespace scrivlane_docx
