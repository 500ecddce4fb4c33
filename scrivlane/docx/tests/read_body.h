#pragma once
// Reading a package made of one main part written for the test, with optional further parts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx::testing {

inline const std::string kWordNs =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
    " xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\""
    " xmlns:wpi=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\""
    " xmlns:cx1=\"http://schemas.microsoft.com/office/drawing/2015/9/8/chartex\"";
inline const std::string kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The package holding `body` as the main part's body, the main part's relationships `rels`, and the
// `extra` parts by name.
inline scrivlane_doc::Document read_body(const std::string& body,
                                         std::map<std::string, std::string> extra = {},
                                         const std::string& rels = "") {
  extra["word/document.xml"] = "<w:document" + kWordNs + "><w:body>" + body + "</w:body></w:document>";
  extra["word/_rels/document.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
      "</Relationships>";
  std::vector<ForgedEntry> entries;
  for (const auto& [name, bytes] : extra)
    entries.push_back(stored(name, bytes));
  auto d = read_docx_package(forge_zip(entries));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : scrivlane_doc::Document();
}

inline std::string rel(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelTypes + type + "\" Target=\"" + target + "\"/>";
}

inline std::string run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

}  // namespace scrivlane_docx::testing
