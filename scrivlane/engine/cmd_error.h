#pragma once
// The error of every command: a kind and the one text the session reports as the failure.

#include <cstdint>
#include <expected>
#include <string>

#include "lib/json/value.h"
#include "scrivlane/doc/edit_error.h"

namespace scrivlane_engine {

struct CmdError {
  enum class Kind : std::uint8_t {
    UnknownCommand = 0,
    BadArguments = 1,
    Refused = 2,  // a guard of the document (protection, content controls) said no
    Message = 3,
  };
  Kind kind = Kind::Message;
  std::string text;

  static CmdError message(std::string text) { return {Kind::Message, std::move(text)}; }
  static CmdError bad_arguments(std::string text) { return {Kind::BadArguments, std::move(text)}; }
  static CmdError refused(std::string text) { return {Kind::Refused, std::move(text)}; }
  static CmdError from_edit_error(const scrivlane_doc::EditError& e) { return message(e.text()); }

  bool operator==(const CmdError&) const = default;
};

template <class T = void>
using CmdResult = std::expected<T, CmdError>;

// What a command answers: a JSON value (most answer with the selection).
using CmdOutput = CmdResult<json::Value>;

}  // namespace scrivlane_engine
