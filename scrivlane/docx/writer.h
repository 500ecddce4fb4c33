#pragma once
// Saving a document as a word-processing package: the ordered list of parts, and the zip of it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/xml_tree.h"
#include "scrivlane/docx/zip_writer.h"

namespace scrivlane_docx {

struct ContentTypeOverride {
  std::string part_name;  // with its leading "/"
  std::string content_type;
};

// The state one save shares between the package writer, the story writer and the part writers.
struct WriterContext {
  const scrivlane_doc::Document& doc;
  std::map<std::string, std::string> media_names;  // media key to media part file name
  std::set<std::string> used_media;
};

// The parts of the package in package order. The writer makes no error of its own.
DocxResult<std::vector<OutputPart>> write_docx_main(const scrivlane_doc::Document& doc, PackageKind kind);
// The zip of `write_docx_main`'s parts, or the zip writer's error.
DocxResult<std::string> write_docx_package(const scrivlane_doc::Document& doc, PackageKind kind);

// Appends a part: its relationships part first when it has relationships, then the part, and its
// content-type override. The relationship list is consumed.
void add_part(std::vector<OutputPart>& parts,
              std::vector<ContentTypeOverride>& overrides,
              std::string name,
              std::string bytes,
              std::string content_type,
              Relationships&& rels);

// The core, extended and (with custom properties) custom properties parts, appended in that order;
// the custom part's relationship goes to the package relationships.
void write_document_properties(const scrivlane_doc::Document& doc,
                               std::vector<OutputPart>& parts,
                               std::vector<ContentTypeOverride>& overrides,
                               Relationships& package_rels);

// The story writer: the blocks of a story, adding the relationships their content needs to `rels`.
void write_blocks(WriterContext& ctx,
                  XmlWriter& out,
                  const scrivlane_doc::BlockList& blocks,
                  Relationships& rels,
                  bool main_body,
                  std::size_t depth);
// The whole styles part.
std::string write_styles(const scrivlane_doc::Document& doc);
void write_section_props(WriterContext& ctx,
                         XmlWriter& out,
                         const scrivlane_doc::SectionProps& section,
                         Relationships& rels);

}  // namespace scrivlane_docx
