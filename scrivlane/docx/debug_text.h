#pragma once
// The debug text of document-model values: one line holding a value's whole content, made by fixed
// rules from its type's name, its fields' names in declared order and the values. Its hash, the
// glossary fingerprint, tells a save whether the building blocks changed since the package was
// read; the text must therefore never change for an unchanged value.

#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx {

class DebugSink {
 public:
  virtual ~DebugSink() = default;
  virtual void text(std::string_view piece) = 0;
};

// Defined for the model's records and enums that building blocks hold and for the plain value
// kinds (texts, numbers, options, lists, pairs).
template <class T>
void debug_text(const T& value, DebugSink& sink);
template <class T>
std::string debug_string(const T& value);

// 16 lower-case hexadecimal digits: the 64-bit FNV-1a hash of the list's debug text.
std::string glossary_fingerprint(const std::vector<scrivlane_doc::BuildingBlock>& blocks);

}  // namespace scrivlane_docx
