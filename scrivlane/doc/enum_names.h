#pragma once
// Enumerations whose values are numbered 0, 1, 2 ... in the order of a table of their names.

#include <cstddef>
#include <optional>
#include <string_view>

namespace scrivlane_doc {

// The value whose name equals `text` exactly (byte for byte), or none.
template <class E, std::size_t N>
constexpr std::optional<E> enum_from_name(const std::string_view (&names)[N], std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == text)
      return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace scrivlane_doc
