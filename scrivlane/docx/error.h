#pragma once
// The error of every OOXML reader and writer: a kind the caller branches on, and a detail text.

#include <cstdint>
#include <expected>
#include <string>

namespace scrivlane_docx {

struct DocxError {
  enum class Kind : std::uint8_t {
    InvalidZip,
    MissingPart,
    MalformedXml,
    LimitExceeded,
    NotWord,
    NotWordXml,
    PasswordProtected,
    IncorrectPassword,
    Encrypted,
  };
  Kind kind = Kind::MalformedXml;
  std::string detail;

  static DocxError invalid_zip(std::string d) { return {Kind::InvalidZip, std::move(d)}; }
  static DocxError missing_part(std::string d) { return {Kind::MissingPart, std::move(d)}; }
  static DocxError malformed(std::string d) { return {Kind::MalformedXml, std::move(d)}; }
  static DocxError limit(std::string d) { return {Kind::LimitExceeded, std::move(d)}; }
  static DocxError not_word(std::string d) { return {Kind::NotWord, std::move(d)}; }
  static DocxError encrypted(std::string d) { return {Kind::Encrypted, std::move(d)}; }

  // The text shown to the user.
  std::string text() const;
  bool operator==(const DocxError&) const = default;
};

template <class T>
using DocxResult = std::expected<T, DocxError>;

// Warnings of the readers go to the log under a target; tests may watch them.
void warn(std::string_view target, std::string_view text);
using WarningObserver = void (*)(std::string_view target, std::string_view text);
void set_warning_observer(WarningObserver observer);

}  // namespace scrivlane_docx
