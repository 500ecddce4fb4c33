#pragma once
// The document's JSON form: a whole document read from and written to JSON text, and the JSON
// values of single records with which the engine's commands answer.

#include <expected>
#include <string>
#include <string_view>

#include "lib/json/json.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/json_form/describe.h"

namespace scrivlane_engine::json_form {

// The whole text as one document; only whitespace may follow it. The failure text is the
// reader's message with its line and column.
std::expected<scrivlane_doc::Document, std::string> read_document(std::string_view text);
// Pretty-printed, two spaces a level, no newline after the closing brace.
std::string write_document(const scrivlane_doc::Document& doc);

// One record of the model in the form the document holds it in, as text or as a value.
template <class T>
std::string to_text(const T& record) {
  return json::write(record, json::Style::Pretty);
}
// The value holds each 32-bit float as the exact 64-bit number it is.
template <class T>
json::Value to_value(const T& record) {
  json::Writer w;
  w.widen_floats().value(record);
  auto value = json::parse(w.text());
  return value ? std::move(*value) : json::Value();
}
// One record from a command's argument, by the same rules as from a document.
template <class T>
std::expected<T, std::string> from_value(const json::Value& value) {
  auto out = json::from_value<T>(value);
  if (!out)
    return std::unexpected(out.error().text());
  return std::move(*out);
}

}  // namespace scrivlane_engine::json_form
