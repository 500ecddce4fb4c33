#pragma once

#include <cstddef>
#include <span>

namespace widgets {

// The monospace face carried inside the program (JetBrains Mono Regular).
std::span<const unsigned char> builtin_mono_font();
// Registers the carried faces with the platform from the program's own memory,
// once; false (and a log record) when the platform refused them, false without
// a GUI application (a later call registers them).
bool register_builtin_fonts();

}  // namespace widgets
