#include "lib/platform/event_log.h"

#include <mutex>

#ifdef PLATFORM_HAVE_SYSTEMD
#include <syslog.h>
#include <systemd/sd-journal.h>
#endif

namespace platform {
namespace {

#ifdef PLATFORM_HAVE_SYSTEMD
class SystemJournal final : public EventLog {
 public:
  void report(const EventEntry& entry) override {
    sd_journal_send("MESSAGE=%s", entry.text.c_str(), "PRIORITY=%d",
                    entry.type == EventType::Error ? LOG_ERR : LOG_WARNING, "SYSLOG_IDENTIFIER=%s",
                    entry.source.c_str(), "EVENT_ID=%u", entry.event_id, "CATEGORY=%u", entry.category,
                    nullptr);
  }
};
#else
class LockedRecording final : public EventLog {
 public:
  void report(const EventEntry& entry) override {
    std::lock_guard lock(mutex_);
    recording_.report(entry);
  }

 private:
  std::mutex mutex_;
  RecordingEventLog recording_;
};
#endif

}  // namespace

EventLog& event_log() {
#ifdef PLATFORM_HAVE_SYSTEMD
  static SystemJournal log;
#else
  static LockedRecording log;
#endif
  return log;
}

}  // namespace platform
