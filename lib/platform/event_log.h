#pragma once

// The Windows event log (RegisterEventSource, ReportEvent, DeregisterEventSource).
// On Linux an entry goes to the system journal when the program is built with
// libsystemd, else to a recording stand-in whose entries tests read.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class EventType { Error, Warning };

struct EventEntry {
  std::string source;
  EventType type = EventType::Error;
  unsigned category = 0;
  unsigned event_id = 1;
  std::string text;
};

class EventLog {
 public:
  virtual ~EventLog() = default;
  // One entry under the source; failures are not reported, as the Windows calls' are not.
  virtual void report(const EventEntry& entry) = 0;
};

// The system journal where this build has it, else the recording stand-in.
EventLog& event_log();

// Keeps every entry in memory.
class RecordingEventLog final : public EventLog {
 public:
  void report(const EventEntry& entry) override { entries.push_back(entry); }
  std::vector<EventEntry> entries;
};

}  // namespace platform
