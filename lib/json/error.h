#pragma once

#include <cstddef>
#include <string>

namespace json {

// One reading failure: the message and, for a reading from JSON text, the position (line from 1,
// column in bytes from 1) where the reader stood. A reading from an already parsed value has none.
class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, std::size_t line, std::size_t column)
      : message_(std::move(message)), line_(line), column_(column) {}

  const std::string& message() const { return message_; }
  bool has_position() const { return line_ != 0; }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  void set_position(std::size_t line, std::size_t column) {
    line_ = line;
    column_ = column;
  }
  void clear_position() { line_ = column_ = 0; }

  // "{message} at line {line} column {column}", or the message alone without a position.
  std::string text() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::string message_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

}  // namespace json
