#pragma once

// Crash records in the logs folder: "crash-{pid}.json" written by the panic
// hook as the process dies, or by the next start for a process that vanished,
// found through its running marker "running-{pid}", which a live process keeps
// locked for its whole life.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/telemetry/journal.h"

namespace core_telemetry {

// Entries named prefix + a 32-bit decimal number (one leading "+" allowed) + suffix.
std::vector<std::pair<std::uint32_t, std::filesystem::path>>
list_numbered_files(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

// Turns markers that no live process holds into unclean-exit records, then
// makes and locks this process's own marker. Failures are ignored.
void check_running_markers(const std::filesystem::path& folder, std::string_view name);
// Deletes this process's marker (a normal end).
void remove_running_marker();

// The logs folder of this process's marker, once it holds one.
std::optional<std::filesystem::path> crash_folder();

// What the user looks at, kept for a panic record; never waits.
void set_screen(std::string_view text);
std::string current_screen();

// Writes this process's panic record, unless one exists or no marker is held.
void record_panic(std::string_view message, std::string_view location, std::string_view backtrace);

// The last 30,720 bytes of a long backtrace, starting with a whole line.
std::string shorten_backtrace(std::string_view backtrace);

// Installs the hook on uncaught exceptions, std::terminate and fatal signals,
// chained before the handlers that were in place. The writer is flushed so the
// panic's journal lines reach the disk.
void install_panic_hook(JournalWriter writer);

// Ends the program as a panic at the caller's location (for broken invariants).
[[noreturn]] void panic(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace core_telemetry
