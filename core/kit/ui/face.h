#pragma once

// People's placeholders: initials on a colour picked from the name.

#include <string>
#include <string_view>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"

namespace core_ui::face {

// The first letter or digit of each of the first two words, upper-cased; "?" when none.
std::string initials(std::string_view name);
// One of six colours by the FNV-1a hash of the trimmed, lower-cased name.
looks::Colour avatar_colour(std::string_view name);
// A square of `side` logical pixels (callers apply the zoom) with the initials in white.
ui::AnyElement initials_avatar(std::string_view name, float side);

}  // namespace core_ui::face
