#pragma once

#include <string_view>

namespace zel_app::main {

// The app's picture as a PNG of 1024 x 1024 pixels with alpha: a "z" with the
// acute accent of "zél" on a rounded square of the brand's colours. Drawn once,
// when first asked for.
std::string_view app_logo();

}  // namespace zel_app::main
