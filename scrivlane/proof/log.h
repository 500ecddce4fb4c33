#pragma once

#include <functional>
#include <string_view>

// Proofing writes a few lines (a missing or unreadable dictionary, broken built-in data) under
// its own targets. Tests may watch them through an observer.
namespace scrivlane_proof {

enum class LogLevel { Info, Warning, Error };

void log_line(LogLevel level, std::string_view target, std::string_view text);

using LogObserver = std::function<void(LogLevel, std::string_view target, std::string_view text)>;
// Replaces the observer (an empty function removes it); returns the previous one.
LogObserver set_log_observer(LogObserver observer);

}  // namespace scrivlane_proof
