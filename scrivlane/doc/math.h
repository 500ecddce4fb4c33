#pragma once
// The equation records that paragraphs and the document settings hold. The document model only
// stores, copies and compares them; the equation model fills in the node tree and its services.
// Until then `MNode` is an opaque node: replace its definition (keeping `Math`, `MathProps` and
// their member names) and paragraphs keep working unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scrivlane_doc {

// One node of an equation tree. Opaque here: it keeps the node's linear text so that a
// round trip through the document model loses nothing the model can see.
struct MNode {
  std::string opaque;
  bool operator==(const MNode&) const = default;
};

// The equation tree held by an `Equation` inline object.
struct Math {
  std::vector<MNode> nodes;
  std::string omml;
  std::uint8_t jc = 0;
  bool linear = false;
  bool operator==(const Math&) const = default;
};

// Document-wide equation settings; the document model stores and copies them as a whole.
struct MathProps {
  std::string opaque;
  bool operator==(const MathProps&) const = default;
};

}  // namespace scrivlane_doc
