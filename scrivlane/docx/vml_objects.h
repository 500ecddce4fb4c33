#pragma once
// Legacy VML drawings as model objects: pictures, shapes, text boxes, WordArt, free paths, groups
// and signature lines.

#include <array>
#include <optional>
#include <vector>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx::vml {

// One VML shape element; `parent` holds the shape-type definitions. Inside a group
// (`group_scale` given) the size is scaled and the placement is left to the group member.
// None for a shape that cannot be drawn or would draw nothing.
std::optional<doc::InlineObject> read_vml_shape(DocxReader& r,
                                                const XmlElement& parent,
                                                const XmlElement& shape,
                                                const Relationships& rels,
                                                std::optional<std::array<float, 2>> group_scale = {});

struct VmlObjects {
  std::vector<doc::InlineObject> objects;
  // Every drawing element of the holder became an object (or the header's watermark).
  bool complete = true;
};
// The drawings of a "w:pict"-like element, in order; a header's text watermark goes to the
// document's settings instead.
VmlObjects read_vml_objects(DocxReader& r, const XmlElement& holder, const Relationships& rels);

// A picture holding a signature line alone, with the element kept as its embedded object.
std::optional<doc::InlineObject> read_vml_signature_line(DocxReader& r,
                                                         const XmlElement& holder,
                                                         const Relationships& rels);

}  // namespace scrivlane_docx::vml
