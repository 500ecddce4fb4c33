#pragma once

#include <functional>
#include <string_view>

// The font database writes a few lines (outlines that cannot be drawn, fonts that cannot be stored)
// under the targets "scrivlane_fonts::fontdb" and "scrivlane_fonts::fontdb::user". Tests may watch
// them through an observer.
namespace scrivlane_fonts {

enum class LogLevel { Debug, Info, Warning };

inline constexpr std::string_view kLogTarget = "scrivlane_fonts::fontdb";
inline constexpr std::string_view kUserLogTarget = "scrivlane_fonts::fontdb::user";

void log_line(LogLevel level, std::string_view target, std::string_view text);

using LogObserver = std::function<void(LogLevel, std::string_view target, std::string_view text)>;
// Replaces the observer (an empty function removes it); returns the previous one.
LogObserver set_log_observer(LogObserver observer);

}  // namespace scrivlane_fonts
