#pragma once
// Checks of link targets taken from outside, and of a text's direction.

#include <string_view>

namespace scrivlane_doc {

// Whether a link target from an imported document may stay a link: http, https and mailto, or a
// relative target; never a protocol-relative or network path, or another scheme.
bool is_safe_link(std::string_view target);
// Whether the editor opens the target in the browser or the mail program.
bool is_web_link(std::string_view target);
// Whether the first strong character of the text is right-to-left.
bool starts_right_to_left(std::string_view text);

}  // namespace scrivlane_doc
